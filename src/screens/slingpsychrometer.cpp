#include "screens/slingpsychrometer.h"

namespace sunwarden {

SlingPsychrometerScreen::SlingPsychrometerScreen(QWidget *parent) : ScreenBase(Screen::SlingPsychrometer, parent)
{
}

}  // namespace sunwarden

#include "screens/aboutscreen.h"

namespace sunwarden {

AboutScreen::AboutScreen(QWidget *parent) : ScreenBase(Screen::About, parent)
{
}

}  // namespace sunwarden

#include "screens/dewpoint.h"

namespace sunwarden {

DewPointScreen::DewPointScreen(QWidget *parent) : ScreenBase(Screen::DewPoint, parent)
{
}

}  // namespace sunwarden

#include "screens/mannix.h"

namespace sunwarden {

MannixScreen::MannixScreen(QWidget *parent) : ScreenBase(Screen::Mannix, parent)
{
}

}  // namespace sunwarden

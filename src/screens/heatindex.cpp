#include "screens/heatindex.h"

namespace sunwarden {

HeatIndexScreen::HeatIndexScreen(QWidget *parent) : ScreenBase(Screen::HeatIndex, parent)
{
}

}  // namespace sunwarden

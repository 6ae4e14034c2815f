#include "screens/heatindexwbgt.h"

namespace sunwarden {

HeatIndexWbgtScreen::HeatIndexWbgtScreen(QWidget *parent) : ScreenBase(Screen::HeatIndexWbgt, parent)
{
}

}  // namespace sunwarden

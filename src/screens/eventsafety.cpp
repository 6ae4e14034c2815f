#include "screens/eventsafety.h"

namespace sunwarden {

EventSafetyScreen::EventSafetyScreen(QWidget *parent) : ScreenBase(Screen::EventSafety, parent)
{
}

}  // namespace sunwarden

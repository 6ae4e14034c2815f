#include "screens/choosesport.h"

namespace sunwarden {

ChooseSportScreen::ChooseSportScreen(QWidget *parent) : ScreenBase(Screen::ChooseSport, parent)
{
}

}  // namespace sunwarden

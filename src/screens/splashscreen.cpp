#include "screens/splashscreen.h"

namespace sunwarden {

SplashScreen::SplashScreen(QWidget *parent) : ScreenBase(Screen::Splash, parent)
{
}

}  // namespace sunwarden

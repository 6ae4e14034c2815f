#include "screens/directory.h"

namespace sunwarden {

DirectoryScreen::DirectoryScreen(QWidget *parent) : ScreenBase(Screen::Directory, parent)
{
}

}  // namespace sunwarden

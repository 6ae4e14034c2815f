#pragma once

#include "screens/screen.h"

namespace sunwarden {

class DirectoryScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit DirectoryScreen(QWidget *parent = nullptr);
};

}  // namespace sunwarden

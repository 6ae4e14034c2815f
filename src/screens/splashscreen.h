#pragma once

#include "screens/screen.h"

namespace sunwarden {

class SplashScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent = nullptr);
};

}  // namespace sunwarden

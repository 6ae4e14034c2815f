#pragma once

#include "screens/screen.h"

namespace sunwarden {

class AboutScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit AboutScreen(QWidget *parent = nullptr);
};

}  // namespace sunwarden

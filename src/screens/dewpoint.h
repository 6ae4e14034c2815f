#pragma once

#include "screens/screen.h"

namespace sunwarden {

class DewPointScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit DewPointScreen(QWidget *parent = nullptr);
};

}  // namespace sunwarden

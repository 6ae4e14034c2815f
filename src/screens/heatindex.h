#pragma once

#include "screens/screen.h"

namespace sunwarden {

class HeatIndexScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit HeatIndexScreen(QWidget *parent = nullptr);
};

}  // namespace sunwarden

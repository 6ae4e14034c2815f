#pragma once

#include "screens/screen.h"

namespace sunwarden {

class HeatIndexWbgtScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit HeatIndexWbgtScreen(QWidget *parent = nullptr);
};

}  // namespace sunwarden

#pragma once

#include "screens/screen.h"

namespace sunwarden {

class AirportDataScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit AirportDataScreen(QWidget *parent = nullptr);
};

}  // namespace sunwarden

#pragma once

#include "screens/screen.h"

namespace sunwarden {

class EventSafetyScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit EventSafetyScreen(QWidget *parent = nullptr);
};

}  // namespace sunwarden

#pragma once

#include "screens/screen.h"

namespace sunwarden {

class ChooseSportScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit ChooseSportScreen(QWidget *parent = nullptr);
};

}  // namespace sunwarden

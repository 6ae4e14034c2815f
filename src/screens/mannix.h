#pragma once

#include "screens/screen.h"

namespace sunwarden {

class MannixScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit MannixScreen(QWidget *parent = nullptr);
};

}  // namespace sunwarden

#pragma once

#include "screens/screen.h"

namespace sunwarden {

class SlingPsychrometerScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit SlingPsychrometerScreen(QWidget *parent = nullptr);
};

}  // namespace sunwarden

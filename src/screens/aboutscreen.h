#pragma once

#include "screens/screen.h"

class QPushButton;

namespace sunwarden {

// The about box, showing the conditions of use. "Back" (Enter or Esc too)
// returns to a new start-up screen.
class AboutScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit AboutScreen(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void back();
    QPushButton *back_ = nullptr;
};

}  // namespace sunwarden

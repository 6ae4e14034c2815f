#pragma once

#include "screens/shell/screen.h"

#include <string_view>

class QRadioButton;

namespace sunwarden {

// The main screen: one sport and one weather source are chosen here and
// "Go To Calculator" opens the calculator for them. It refuses to close until "Exit".
class ChooseSportScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit ChooseSportScreen(QWidget *parent = nullptr);

    // Leaves no sport and no weather source selected.
    void clearOptions();
    // The sport option chosen, or empty.
    std::string_view chosenSport() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void introduction();
    void directory();
    void goToCalculator();
    void exit();

    QRadioButton *football_, *soccer_, *tennis_, *running_, *baseball_;
    QRadioButton *airport_, *sling_, *digital_;
};

}  // namespace sunwarden

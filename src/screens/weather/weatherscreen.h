#pragma once
// What the three weather-source calculators (airport data, sling psychrometer,
// digital psychrometer) have in common: the window frame, the sport name, the
// guidance pane, the hidden hazard fields, the cloud-cover and time picks, the
// guidance step after a calculation, the end of Calculate and "Home".
// What differs between them is the WeatherProfile each screen passes in.

#include "models/core/hazard.h"
#include "screens/shell/screen.h"
#include "screens/shell/screenregistry.h"
#include "screens/shell/ui.h"

#include <QFont>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace sunwarden {

class PolicyStrip;
class RichTextPane;

// What the guidance step does with the unlabelled field inside the pane.
enum class TestFieldRule {
    Untouched,                // left alone
    ShowEmpty,                // emptied and made visible
    ShowEmptyThenReadOnly,    // emptied, made visible, read-only from then on
};

// "Home": what happens around the screen's close list.
struct HomeSteps {
    bool emptySportName;      // empty this screen's sport name first
    bool showSelectorFirst;   // show the selector before clearing it (else after the close list)
    CloseList closeList;
};

struct WeatherProfile {
    const char *caption;
    int widthTwips;
    int heightTwips;
    ui::WindowFrame frame;
    TestFieldRule testField;
    HomeSteps home;
};

class WeatherScreen : public ScreenBase {
    Q_OBJECT
public:
    // The pane that shows the sport's guidance document.
    RichTextPane *guidancePane() const { return guidelines_; }
    QString hazardLevel() const override;
    // The faces the weather windows draw their text in, for drawing their
    // glyphs ahead of the first window.
    static QList<QFont> faces();

protected:
    WeatherScreen(Screen screen, const WeatherProfile &profile, QWidget *parent);

    // Controls every weather-source screen has; each screen places them.
    QLineEdit *makeSportName(const QRect &rect);
    RichTextPane *makeGuidancePane(const QRect &rect);
    // The three hidden level fields (the wet-bulb one is named per screen).
    void makeHazardFields(const char *wetBulbName, const QRect &risk, const QRect &wetBulb, const QRect &max,
                          const QFont &font);
    // The Calculate, Reset and Home buttons, wired to calculate(), reset() and goHome().
    void makeButtons(const char *resetName, const QRect &calc, const QRect &reset, const QRect &home,
                     const QFont &font);

    // The screen's Calculate and Reset.
    virtual void calculate() = 0;
    virtual void reset() = 0;

    // The guidance step after the results are written: the three levels, the
    // unlabelled field by the profile's rule, then each chosen document in
    // order (the last stays; none keeps what the pane shows). A missing
    // document is reported and the rest goes on.
    void applyHazard(const HazardOutcome &hazard);
    // The focus goes to Calculate, the pane, and back to Calculate.
    void endOnCalculate();
    // The pane's change rule applied to its present text, as its change event does.
    void indentGuidance();
    // "Home" by the profile's steps.
    void goHome();
    // The heat policy's line under the controls rates the WBGT shown (°F
    // text); an empty text clears it.
    void ratePolicy(const QString &wbgtText);
    // The policy's rating as the printout's header and the log give it.
    ShownFigure policyFigure() const;

    QLineEdit *sportName_ = nullptr;
    RichTextPane *guidelines_ = nullptr;
    QLineEdit *wbgtRisk_ = nullptr;
    QLineEdit *wbHazard_ = nullptr;
    QLineEdit *maxHazard_ = nullptr;
    QWidget *testSelectGuideline_ = nullptr;  // set by each screen
    QPushButton *calculate_ = nullptr;
    QPushButton *reset_ = nullptr;
    QPushButton *home_ = nullptr;
    PolicyStrip *policyStrip_ = nullptr;

private:
    WeatherProfile profile_;
};

// Leaves no sport and no weather source selected on the selector.
void clearSelectorOptions();

}  // namespace sunwarden

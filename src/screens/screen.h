#pragma once

#include <QWidget>

namespace sunwarden {

// The program's twelve windows.
enum class Screen {
    Splash,             // frmSWDsplash
    About,              // frmSwdAbout
    ChooseSport,        // ChooseSport
    AirportData,        // AirportData
    SlingPsychrometer,  // SlingPsychrometer
    Mannix,             // Mannix
    Directory,          // frmDirectory1
    DewPoint,           // frmDPtoWBGT
    HeatIndexWbgt,      // frmAirportHICalc
    HeatIndex,          // frmHeatIndex
    EventSafety,        // frm_Event_Safety_Calc
    ReadMeViewer,       // frmReadMeViewer
};

inline constexpr int kScreenCount = 12;

// The window's object name, by which tests and other screens know it.
QString screenName(Screen screen);

// A window of the program. A screen that carries a close guard refuses every
// close (its close box and other screens' close lists) until its own button
// clears the guard.
class ScreenBase : public QWidget {
    Q_OBJECT
public:
    explicit ScreenBase(Screen screen, QWidget *parent = nullptr);
    ~ScreenBase() override;

    Screen screen() const { return screen_; }
    bool closeGuard() const { return closeGuard_; }
    void setCloseGuard(bool on) { closeGuard_ = on; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Screen screen_;
    bool closeGuard_ = false;
};

}  // namespace sunwarden

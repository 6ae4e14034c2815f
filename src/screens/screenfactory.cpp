#include "screens/screenregistry.h"

#include "documents/readmeviewer.h"
#include "screens/splashscreen.h"
#include "screens/aboutscreen.h"
#include "screens/choosesport.h"
#include "screens/airportdata.h"
#include "screens/slingpsychrometer.h"
#include "screens/mannix.h"
#include "screens/directory.h"
#include "screens/dewpoint.h"
#include "screens/heatindexwbgt.h"
#include "screens/heatindex.h"
#include "screens/eventsafety.h"

namespace sunwarden {

ScreenBase *createScreen(Screen screen)
{
    switch (screen) {
    case Screen::Splash: return new SplashScreen;
    case Screen::About: return new AboutScreen;
    case Screen::ChooseSport: return new ChooseSportScreen;
    case Screen::AirportData: return new AirportDataScreen;
    case Screen::SlingPsychrometer: return new SlingPsychrometerScreen;
    case Screen::Mannix: return new MannixScreen;
    case Screen::Directory: return new DirectoryScreen;
    case Screen::DewPoint: return new DewPointScreen;
    case Screen::HeatIndexWbgt: return new HeatIndexWbgtScreen;
    case Screen::HeatIndex: return new HeatIndexScreen;
    case Screen::EventSafety: return new EventSafetyScreen;
    case Screen::ReadMeViewer: return new ReadMeViewer;
    }
    return nullptr;
}

}  // namespace sunwarden

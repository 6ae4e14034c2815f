#include "screens/airportdata.h"

namespace sunwarden {

AirportDataScreen::AirportDataScreen(QWidget *parent) : ScreenBase(Screen::AirportData, parent)
{
}

}  // namespace sunwarden

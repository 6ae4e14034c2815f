#pragma once
// The clicks the benchmarks time, shared by the warm one (uibench: repeated in
// one process) and the cold one (coldclick: the first click of a fresh
// process). Each names the window the click is made on or opens, how that
// window is filled in first, and the click itself.

#include "screens/shell/screenregistry.h"
#include "screentest.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <functional>
#include <vector>

namespace sunwarden::bench {

struct Click {
    const char *key;    // the cold benchmark's argument
    const char *label;  // as reported
    Screen shown;       // the window on show once the click is answered
    bool opensWindow;   // the click opens or returns to a window: the warm benchmark starts afresh each time
    std::function<void()> prepare;
    std::function<void()> action;
};

inline void type(Screen s, const char *field, const char *text)
{
    test::retype(s, field, QString::fromLatin1(text));
}

inline void pick(Screen s, const char *list, const char *item)
{
    test::pick(s, list, QString::fromUtf8(item));
}

inline void sport(Screen s, const char *name)
{
    test::child<QLineEdit>(s, "txtSportName")->setText(QString::fromLatin1(name));
}

// A day of 24 hourly rows, warmest in the afternoon.
inline QString dayRows()
{
    QString rows;
    for (int h = 0; h < 24; ++h)
        rows += QStringLiteral("%1:00,%2,%3%,%4,Partly Cloudy\n")
                    .arg(h, 2, 10, QLatin1Char('0'))
                    .arg(75 + (h > 6 && h < 20 ? (h < 15 ? h - 6 : 20 - h) * 2 : 0))
                    .arg(80 - h)
                    .arg(2 + h % 5);
    return rows;
}

inline std::vector<Click> clicks()
{
    using test::click;
    using test::reg;
    return {
        {"airport", "Calculate, Airport Data (Football)", Screen::AirportData, false,
         [] {
             reg().show(Screen::AirportData);
             sport(Screen::AirportData, "Football");
             type(Screen::AirportData, "txtTempDB", "90");
             type(Screen::AirportData, "txtRH", "50");
             pick(Screen::AirportData, "cboTime", "2 pm");
             pick(Screen::AirportData, "cboCloud_Cover", "Sunny");
         },
         [] { click(Screen::AirportData, "cmdCalculate"); }},
        {"sling", "Calculate, Sling Psychrometer (Tennis)", Screen::SlingPsychrometer, false,
         [] {
             reg().show(Screen::SlingPsychrometer);
             sport(Screen::SlingPsychrometer, "Tennis");
             type(Screen::SlingPsychrometer, "txtTempDB", "90");
             type(Screen::SlingPsychrometer, "txtTempWB", "75");
             pick(Screen::SlingPsychrometer, "cboCloud_Cover", "Sunny");
         },
         [] { click(Screen::SlingPsychrometer, "cmdCalculate"); }},
        {"mannix", "Calculate, Mannix (Soccer)", Screen::DigitalPsychrometer, false,
         [] {
             reg().show(Screen::DigitalPsychrometer);
             sport(Screen::DigitalPsychrometer, "Soccer");
             type(Screen::DigitalPsychrometer, "txtTempDB", "90");
             type(Screen::DigitalPsychrometer, "txtTempWB", "75");
             type(Screen::DigitalPsychrometer, "txtRH", "50");
             pick(Screen::DigitalPsychrometer, "cboCloud_Cover", "Sunny");
         },
         [] { click(Screen::DigitalPsychrometer, "cmdCalculate"); }},
        {"dewpoint", "Calculate, Dew Point to WBGT", Screen::DewPoint, false,
         [] {
             reg().show(Screen::DewPoint);
             type(Screen::DewPoint, "txtTempDB", "90");
             type(Screen::DewPoint, "txtDP", "70");
             pick(Screen::DewPoint, "cboTime", "2 pm");
             pick(Screen::DewPoint, "cboCloud_Cover", "Sunny");
         },
         [] { click(Screen::DewPoint, "cmdCalculate"); }},
        {"field", "Calculate, Field WBGT from Wind and Sun (Soccer)", Screen::FieldWbgt, false,
         [] {
             reg().show(Screen::FieldWbgt);
             pick(Screen::FieldWbgt, "cboSport", "Soccer");
             type(Screen::FieldWbgt, "txtLatitude", "33.75");
             type(Screen::FieldWbgt, "txtLongitude", "-84.39");
             type(Screen::FieldWbgt, "txtAirTemp", "90");
             type(Screen::FieldWbgt, "txtRH", "50");
             type(Screen::FieldWbgt, "txtWind", "4");
             pick(Screen::FieldWbgt, "cboSky", "Sunny");
         },
         [] { click(Screen::FieldWbgt, "cmdCalculate"); }},
        {"heatindexwbgt", "Calculate, Heat Index to WBGT", Screen::HeatIndexWbgt, false,
         [] {
             reg().show(Screen::HeatIndexWbgt);
             type(Screen::HeatIndexWbgt, "txtHeatIndex", "100");
             pick(Screen::HeatIndexWbgt, "cboCloud_Cover", "Sunny");
         },
         [] { click(Screen::HeatIndexWbgt, "cmdCalculate"); }},
        {"heatindex", "Calculate, Heat Index", Screen::HeatIndex, false,
         [] {
             reg().show(Screen::HeatIndex);
             type(Screen::HeatIndex, "txtDryBulbTemp", "90");
             type(Screen::HeatIndex, "txtRH", "50");
         },
         [] { click(Screen::HeatIndex, "cmdCalculate"); }},
        {"event", "Calculate Total:, Event Safety", Screen::EventSafety, false,
         [] {
             reg().show(Screen::EventSafety);
             pick(Screen::EventSafety, "cbo_WBGT", "73-81.9");
             pick(Screen::EventSafety, "cbo_Duration", "60 to 120");
             pick(Screen::EventSafety, "cbo_Intensity", "Moderate pace throughout");
             pick(Screen::EventSafety, "cbo_Acclimatization", "Used to warm weather conditions");
             pick(Screen::EventSafety, "cbo_Ability", "Good fitness level");
             pick(Screen::EventSafety, "cbo_Age", "18 to 30");
             pick(Screen::EventSafety, "cbo_Drinks", "15 to 25");
             pick(Screen::EventSafety, "cbo_Time", "9 am to 12 noon");
             pick(Screen::EventSafety, "cbo_Surface", "Grass");
             pick(Screen::EventSafety, "cbo_Venue", "Outdoors");
             pick(Screen::EventSafety, "cbo_Medical", "None");
         },
         [] { click(Screen::EventSafety, "cmd_Calculate"); }},
        {"dayplan", "Plan From Rows, 24 hours rated, tabled, drawn", Screen::DayPlan, false,
         [] {
             reg().show(Screen::DayPlan);
             pick(Screen::DayPlan, "cboSport", "Football");
             type(Screen::DayPlan, "txtLatitude", "33.75");
             type(Screen::DayPlan, "txtLongitude", "-84.39");
             pick(Screen::DayPlan, "cboTimeZone", "America/New_York");
             test::child<QPlainTextEdit>(Screen::DayPlan, "txtRows")->setPlainText(dayRows());
         },
         [] { click(Screen::DayPlan, "cmdPlan"); }},
        {"gotocalculator", "Go To Calculator (Airport Data, new window)", Screen::AirportData, true,
         [] {
             reg().show(Screen::ChooseSport);
             test::child<QRadioButton>(Screen::ChooseSport, "OptAirportData")->setChecked(true);
         },
         [] { click(Screen::ChooseSport, "cmdTableOfContents"); }},
        {"home", "Home (Airport Data back to the selector)", Screen::ChooseSport, true,
         [] {
             reg().show(Screen::ChooseSport);
             test::child<QRadioButton>(Screen::ChooseSport, "OptAirportData")->setChecked(true);
             click(Screen::ChooseSport, "cmdTableOfContents");
         },
         [] { click(Screen::AirportData, "cmdHome"); }},
    };
}

}  // namespace sunwarden::bench

// The field WBGT window driven as a coach would: place, time, readings,
// Calculate, then the results, the hazard, the notices and the guidance.

#include "screentest.h"

#include "models/core/documentnames.h"
#include "models/field/fieldwbgt.h"
#include "screens/field/fieldwbgtscreen.h"
#include "screens/shell/printing.h"
#include "screens/shell/readmeviewer.h"
#include "screens/shell/ui.h"
#include "localservice.h"
#include "services/forecast/openmeteoclient.h"
#include "services/places/gazetteer.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QPushButton>
#include <QLabel>
#include <QMutex>
#include <QSemaphore>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeEdit>

using namespace sunwarden;
using namespace sunwarden::test;

Q_DECLARE_METATYPE(sunwarden::Screen)

namespace {

// F is the one window every helper and test below acts on, so each call passes it instead of
// naming the screen again.
constexpr Screen F = Screen::FieldWbgt;

// The fields of one calculation, by object name; lists by item text.
using Entries = QList<QPair<QString, QString>>;

// Applies the pairs in list order and routes each one by its name. Names starting "cbo" are lists,
// set by item text; the date is read as ISO; the time is read as "HH:mm"; any other name is a text
// field that is retyped. Units sit before readings in kAtlanta, and with() keeps those positions,
// so a unit is always set before the value typed in it.
void enter(const Entries &entries)
{
    for (const auto &[name, value] : entries) {
        // n holds the Latin-1 bytes, so the pointer from constData stays valid while it is passed
        // to pick or retype below.
        const QByteArray n = name.toLatin1();
        if (name.startsWith(QLatin1String("cbo"))) {
            // The failure text names the field and the value, as "cboSport=Soccer". A failed check
            // leaves enter at once, so no later entry is applied.
            QVERIFY2(pick(F, n.constData(), value), qPrintable(name + "=" + value));
        } else if (name == QLatin1String("dteDate")) {
            child<QDateEdit>(F, "dteDate")->setDate(QDate::fromString(value, Qt::ISODate));
        } else if (name == QLatin1String("tmeTime")) {
            // Times in the tables are written with two-digit hours, such as "09:05", to match the
            // "HH:mm" format.
            child<QTimeEdit>(F, "tmeTime")->setTime(QTime::fromString(value, QStringLiteral("HH:mm")));
        } else {
            QVERIFY2(retype(F, n.constData(), value), n.constData());
        }
    }
}

// Atlanta, 2 pm in mid-July: the published model's case.
const Entries kAtlanta = {
    {"cboTimeZone", "America/New_York"}, {"dteDate", "2026-07-15"}, {"tmeTime", "14:00"},
    {"txtLatitude", "33.75"},            {"txtLongitude", "-84.39"}, {"cboTempUnit", "\u00b0F"},
    {"txtAirTemp", "90"},                {"txtRH", "50"},           {"cboWindUnit", "m/s"},
    {"cboWindHeight", "10 m (airport or forecast)"},                {"txtSolar", "850"},
};

// Returns a copy of base with the changes applied. A name already in base keeps its position and
// gets the new value; a new name goes on the end. For example, with(kAtlanta, {{"txtWind", "2"}})
// adds the wind speed after txtSolar, because kAtlanta has none, while {"cboTempUnit", "°C"}
// replaces the unit in place, before the air temperature.
Entries with(Entries base, const Entries &changes)
{
    for (const auto &[name, value] : changes) {
        bool replaced = false;
        // The loop does not stop at the first match, so every pair with that name is changed.
        for (auto &e : base)
            if (e.first == name) {
                e.second = value;
                replaced = true;
            }
        // The name was not in base, so the change is added as a new entry at the end.
        if (!replaced)
            base << qMakePair(name, value);
    }
    return base;
}

// Builds a Place with every field the tests read set. The zone defaults to New York, which suits
// the two US places below.
Place testPlace(const char *name, const char *state, const char *country, const char *code, double latitude,
                double longitude, long long population, const char *zone = "America/New_York")
{
    Place p;
    p.name = name;
    p.state = state;
    p.country = country;
    p.countryCode = code;
    p.latitude = latitude;
    p.longitude = longitude;
    p.population = population;
    p.timeZone = zone;
    return p;
}

// Columbus is the place chosen before each search in thePlaceIsTheOneChosen. The two Athens share
// a name, so a search can find both of them at once.
const Place kColumbusOhio = testPlace("Columbus", "Ohio", "United States of America", "US", 39.9612, -82.9988, 905748);
const Place kAthensGeorgia =
    testPlace("Athens", "Georgia", "United States of America", "US", 33.9609, -83.3779, 116714);
const Place kAthensGreece = testPlace("Athens", "Attica", "Greece", "GR", 37.9838, 23.7278, 664046, "Europe/Athens");

// The static_cast relies on the window registered under F being a FieldWbgtScreen, which init
// opens before each test.
FieldWbgtScreen *fieldWindow()
{
    return static_cast<FieldWbgtScreen *>(reg().window(F));
}

// The window's search answers from a list of its own, and the answer is awaited.
void searchWith(const std::vector<Place> &answer, const QString &text)
{
    FieldWbgtScreen *w = fieldWindow();
    // The finder ignores its text, count and home-country arguments and returns the same list
    // every time. That keeps the result free of any gazetteer. The list is captured by value, so
    // it outlives this call.
    w->placeSearch()->setFinderForTesting([answer](std::string_view, int, std::string_view) { return answer; });
    // findPlace must accept the text; the search it starts is then awaited below.
    QVERIFY(w->findPlace(text));
    // Waits up to 30 seconds until the place search reports that it is no longer busy.
    QTRY_VERIFY_WITH_TIMEOUT(!w->placeSearch()->busy(), 30000);
    // Handles any events still queued, so the widgets show the finished search before the caller
    // checks them.
    QCoreApplication::processEvents();
}

// Returns the value of the first shown figure whose caption matches. A missing caption gives a
// text that names it, so a failed comparison shows which figure was absent instead of an empty
// string. An empty value is returned as it is.
QString figure(const QString &caption)
{
    for (const ShownFigure &f : reg().window(F)->shownFigures())
        if (f.caption == caption)
            return f.value;
    return QStringLiteral("<no figure %1>").arg(caption);
}

}  // namespace

// QTest data columns need a registered meta-type; this one carries the found places in
// thePlaceIsTheOneChosen_data.
Q_DECLARE_METATYPE(std::vector<sunwarden::Place>)

class TestFieldWbgtScreen : public QObject {
    Q_OBJECT
    QTemporaryDir settingsDir_;

private slots:
    void initTestCase()
    {
        // Remembered places and units go to a folder of the test's own.
        QSettings::setDefaultFormat(QSettings::IniFormat);
        // The path is set before setUpScreens, so every QSettings the screens create reads and
        // writes under the temporary folder. That folder is removed along with settingsDir_.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
        setUpScreens();
    }
    void init()
    {
        // Each test starts with only the field window open, as it opens afresh. Remembered place
        // and units still come from the settings.
        closeAllScreens();
        reg().show(F);
    }
    // Closing everything after each test keeps one test's open windows out of the next test.
    void cleanup() { closeAllScreens(); }

    void fillFromForecast();
    // Each _data slot adds rows, and QTest runs the slot of the same name without the suffix once
    // for every row.
    void results_data();
    void results();
    void refusals_data();
    void refusals();
    void nightUsesNoSunlight();
    void measuredWbgtDecides();
    void halfHourZoneGivesTheUtcSun();
    void aRepeatedHourIsTakenTheFirstTime();
    void airportEstimateOnlyWhereDefined();
    void humidityOrDewPoint();
    void resetBackAndReadMe();
    void remembersPlaceAndUnits();
    void remembersAfterTheAnswerIsShown();
    void printHeaderGivesTheFigures();
    void findsAPlaceByName();
    void placeSearchLeavesTheWindowFree();
    void thePlaceIsTheOneChosen_data();
    void thePlaceIsTheOneChosen();
    void athensFromColumbusOhio();
    void typedCoordinatesCarryNoName();
    void whatDecidedIsSaid_data();
    void whatDecidedIsSaid();
    void theWetBulbsAreToldApart();
    void numberFieldsTakeWhatIsTyped_data();
    void numberFieldsTakeWhatIsTyped();
    void editingShortcuts_data();
    void editingShortcuts();
    void enterPressesCalculate_data();
    void enterPressesCalculate();
    void timesAndDatesTypedInFull_data();
    void timesAndDatesTypedInFull();
    void aSkippedTimeIsSaidNotToExist();
    void skyListTakesTypeAhead();
};

// What Calculate writes, in either unit, with the guidance it loads.
void TestFieldWbgtScreen::results_data()
{
    // The entries are applied by enter; the other columns are the exact texts the result fields
    // must show.
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QString>("wbgt");
    QTest::addColumn<QString>("naturalWetBulb");
    QTest::addColumn<QString>("globe");
    QTest::addColumn<QString>("hazard");
    QTest::addColumn<QString>("page");  // the first line of the guidance shown

    // The published model gives 87.61, 78.67 and 117.72 (2 m/s) and 93.84, 83.24 and
    // 132.88 (0.5 m/s); this one agrees within 0.07 °F, which can move the last digit.
    QTest::newRow("Atlanta, 2 m/s, soccer")
        << with(kAtlanta, {{"cboSport", "Soccer"}, {"txtWind", "2"}}) << "87.6" << "78.6" << "117.7" << "3 (High)"
        << "Soccer: Very High Hazard";
    // At 0.5 m/s less heat is carried away, so the WBGT rises to 93.8, and the football guidance
    // puts that at level 5.
    QTest::newRow("Atlanta, 0.5 m/s, football")
        << with(kAtlanta, {{"cboSport", "Football"}, {"txtWind", "0.5"}}) << "93.8" << "83.2" << "132.8"
        << "5 (Dangerous)" << "Football: Dangerous";
    // 0.5 m/s is 0.5 × 2.23694 = 1.1185 mph, so this row must give exactly the results of the 0.5
    // m/s row.
    QTest::newRow("the same wind in mph")
        << with(kAtlanta, {{"cboSport", "Football"}, {"cboWindUnit", "mph"}, {"txtWind", "1.1185"}}) << "93.8"
        << "83.2" << "132.8" << "5 (Dangerous)" << "Football: Dangerous";
    // 90 °F is 32.2222 °C; the results come in °C, the guidance still rates the °F value.
    QTest::newRow("Atlanta in Celsius, running")
        << with(kAtlanta, {{"cboSport", "Distance Running"}, {"cboTempUnit", "\u00b0C"}, {"txtAirTemp", "32.2222"},
                           {"txtWind", "2"}})
        << "30.9" << "25.9" << "47.6" << "3 (High)" << "Distance Running: Very High Hazard";
}

// Runs one row: enters its readings, presses Calculate, and checks each result field and the
// heading of the guidance.
void TestFieldWbgtScreen::results()
{
    QFETCH(Entries, entries);
    enter(entries);
    click(F, "cmdCalculate");

    // An empty list of messages shows that nothing was refused.
    QCOMPARE(recorder().messages, QStringList());
    // In the Celsius row, 30.9 °C is the first row's 87.6 °F: (87.6 − 32) / 1.8 = 30.9. Likewise
    // 78.6 °F becomes 25.9 °C and 117.7 °F becomes 47.6 °C.
    QTEST(text(F, "txtWBGT"), "wbgt");
    QTEST(text(F, "txtNaturalWB"), "naturalWetBulb");
    QTEST(text(F, "txtGlobe"), "globe");
    QTEST(text(F, "txtHazard"), "hazard");
    // The first line of the guidance pane names the sport and its band; that line is what this
    // compares.
    QTEST(firstLine(child<RichTextPane>(F, "txtGuidelines")), "page");
    // Shade and still air bracket the sun's figure.
    QVERIFY(text(F, "txtWBGTShade").toDouble() < text(F, "txtWBGT").toDouble());
    // Still air takes away no heat, so its figure cannot fall below the shade figure.
    QVERIFY(text(F, "txtWBGTStill").toDouble() >= text(F, "txtWBGTShade").toDouble());
    // At 2 pm the sun is up, so the typed 850 W/m² is used as it is. At night it becomes 0
    // instead.
    QCOMPARE(text(F, "txtSolarUsed"), QStringLiteral("850"));
}

// Bad input names the field and its range, and changes nothing.
void TestFieldWbgtScreen::refusals_data()
{
    // Each row lists the changes made to a good Atlanta entry and the single message that
    // Calculate must then show.
    QTest::addColumn<Entries>("changes");
    QTest::addColumn<QString>("message");
    QTest::newRow("no air temperature") << Entries{{"txtAirTemp", ""}} << "Please Enter Air Temperature";
    QTest::newRow("no humidity") << Entries{{"txtRH", ""}} << "Please Enter Relative Humidity or Dew Point";
    QTest::newRow("no wind") << Entries{{"txtWind", ""}} << "Please Enter Wind Speed";
    QTest::newRow("no sun") << Entries{{"txtSolar", ""}} << "Please Enter Cloud Cover or Solar Radiation";
    QTest::newRow("no latitude") << Entries{{"txtLatitude", ""}} << "Please Enter Latitude";
    QTest::newRow("humidity 150") << Entries{{"txtRH", "150"}} << "Relative Humidity must be from 1 to 100 %.";
    // The limits are given in both units: 40 °F is 4.4 °C and 130 °F is 54.4 °C, shown rounded as
    // 4 to 54.
    QTest::newRow("air 140 F") << Entries{{"txtAirTemp", "140"}}
                               << "Air Temperature must be from 40 to 130 °F (4 to 54 °C).";
    // The range is set in m/s and also shown in the other units: 25 × 2.23694 = 55.9 mph, 25 × 3.6
    // = 90 km/h, and 25 × 1.94384 = 48.6 knots.
    QTest::newRow("wind 30 m/s") << Entries{{"txtWind", "30"}}
                                 << "Wind Speed must be from 0 to 25 m/s (55.9 mph, 90 km/h, 48.6 knots).";
    // 60 mph is 60 / 2.23694 = 26.8 m/s, which is over 25. The message is the same whichever unit
    // was picked.
    QTest::newRow("wind 60 mph") << Entries{{"cboWindUnit", "mph"}, {"txtWind", "60"}}
                                 << "Wind Speed must be from 0 to 25 m/s (55.9 mph, 90 km/h, 48.6 knots).";
    QTest::newRow("negative sun") << Entries{{"txtSolar", "-5"}} << "Solar Radiation must be from 0 to 1400 W/m².";
    QTest::newRow("latitude 95") << Entries{{"txtLatitude", "95"}}
                                 << "Latitude must be from -90 to 90 degrees (south negative).";
    QTest::newRow("pressure 400") << Entries{{"txtPressure", "400"}} << "Pressure must be from 500 to 1100 hPa.";
    // A minus sign alone cannot be read as a number, so the message quotes what was typed.
    QTest::newRow("not a number") << Entries{{"txtLongitude", "-"}}
                                  << "Longitude: \"-\" is not a number. Please type digits, with a point or a comma "
                                     "before the decimals.";
    // Humidity is left empty so that the dew point is read, and 95 is above the air's 90 °F.
    QTest::newRow("dew point above the air") << Entries{{"txtRH", ""}, {"txtDewPoint", "95"}}
                                             << "Dew Point cannot be higher than the Air Temperature. Please check "
                                                "both readings.";
    // In the window's own zone, whatever the computer's.
    QTest::newRow("a time the clocks skipped") << Entries{{"dteDate", "2026-03-08"}, {"tmeTime", "02:30"}}
                                               << "2026-03-08 02:30 did not happen in America/New_York: the clocks "
                                                  "went forward and skipped it. Please enter a time the clocks showed.";
    // In the southern hemisphere the clocks go forward in spring, so the skipped hour falls in a
    // different month than in New York.
    QTest::newRow("a time the clocks skipped, Sydney")
        << Entries{{"cboTimeZone", "Australia/Sydney"}, {"dteDate", "2026-10-04"}, {"tmeTime", "02:15"}}
        << "2026-10-04 02:15 did not happen in Australia/Sydney: the clocks went forward and skipped it. Please "
           "enter a time the clocks showed.";
}

// Runs one row against a good calculation made first, so that results and guidance exist for the
// refusal to leave untouched.
void TestFieldWbgtScreen::refusals()
{
    QFETCH(Entries, changes);
    enter(with(kAtlanta, {{"txtWind", "2"}}));
    click(F, "cmdCalculate");
    QCOMPARE(recorder().messages, QStringList());
    // Clearing the messages here means only this row's refusal is counted below.
    recorder().messages.clear();

    enter(changes);
    // The snapshot is taken after the bad input is entered, so "changes nothing" means Calculate
    // wrote no field.
    const auto before = fieldTexts(F);
    const QString page = firstLine(child<RichTextPane>(F, "txtGuidelines"));
    click(F, "cmdCalculate");
    // The refusal must be the first message, and the next check makes sure it is the only one.
    QTEST(recorder().messages.value(0), "message");
    QCOMPARE(recorder().messages.size(), 1);
    QCOMPARE(fieldTexts(F), before);
    // The guidance pane still shows the heading from the earlier good calculation.
    QCOMPARE(firstLine(child<RichTextPane>(F, "txtGuidelines")), page);
}

// At 10 pm a typed irradiance is not used: the result is exactly that of 0 W/m², with a notice.
void TestFieldWbgtScreen::nightUsesNoSunlight()
{
    // At 10 pm in Atlanta the sun is below the horizon, so the typed 850 W/m² cannot be used.
    enter(with(kAtlanta, {{"tmeTime", "22:00"}, {"txtAirTemp", "82"}, {"txtRH", "80"}, {"txtWind", "1"},
                          {"txtSolar", "850"}}));
    click(F, "cmdCalculate");
    // Keeps the WBGT text from the night run with 850 typed, to compare with a run at 0 W/m².
    const QString typed = text(F, "txtWBGT");
    QVERIFY(child<QLabel>(F, "lblNotice")->text().contains(QStringLiteral("below the horizon")));
    // The field for the solar value used shows 0 even though 850 was typed.
    QCOMPARE(text(F, "txtSolarUsed"), QStringLiteral("0"));
    // Typing 0 and calculating again must give the same text. That shows the 850 was set aside
    // entirely, not reduced.
    enter({{"txtSolar", "0"}});
    click(F, "cmdCalculate");
    QCOMPARE(text(F, "txtWBGT"), typed);
    // The result is checked against the published figure within 0.1 °F.
    QVERIFY(std::abs(typed.toDouble() - 78.15) <= 0.1);  // the published model's 78.15
}

// A WBGT measured on site decides the hazard and the guidance; alone it needs
// no other reading, except the air temperature for tennis and baseball.
void TestFieldWbgtScreen::measuredWbgtDecides()
{
    // The model says 87.6 (level 3); the meter says 90.5.
    enter(with(kAtlanta, {{"cboSport", "Football"}, {"txtWind", "2"}, {"txtMeasuredWBGT", "90.5"}}));
    // The model runs on the readings while the meter's 90.5 decides the hazard.
    click(F, "cmdCalculate");
    QCOMPARE(recorder().messages, QStringList());
    // The model's own figure is still shown, unchanged by the measured value.
    QCOMPARE(text(F, "txtWBGT"), QStringLiteral("87.6"));
    // The hazard comes from the meter's 90.5, not from the model's 87.6, which the first results
    // row puts at level 3.
    QCOMPARE(text(F, "txtHazard"), QStringLiteral("5 (Dangerous)"));
    QCOMPARE(firstLine(child<RichTextPane>(F, "txtGuidelines")), QStringLiteral("Football: Dangerous"));
    QVERIFY(child<QLabel>(F, "lblDecidedBy")->text().contains(QStringLiteral("measured on site")));

    // Alone: the WBGT level alone decides.
    click(F, "cmdReset");
    // Reset keeps the place, so only the sport and the measured WBGT are entered here, without any
    // other reading.
    enter({{"cboSport", "Soccer"}, {"txtMeasuredWBGT", "84"}});
    click(F, "cmdCalculate");
    QCOMPARE(recorder().messages, QStringList());
    // A measured 84 on its own gives level 2.
    QCOMPARE(text(F, "txtHazard"), QStringLiteral("2 (Moderately High)"));
    // No model WBGT can be worked out without readings, so the field stays empty.
    QVERIFY(text(F, "txtWBGT").isEmpty());
    // The guidance heading is not the hazard name: here level 2 goes with the page headed Very
    // High Hazard.
    QCOMPARE(firstLine(child<RichTextPane>(F, "txtGuidelines")), QStringLiteral("Soccer: Very High Hazard"));

    // Tennis chooses by the air temperature too.
    enter({{"cboSport", "Tennis"}});
    click(F, "cmdCalculate");
    // Tennis with only a measured WBGT is refused, because its band depends on the air temperature
    // as well.
    QCOMPARE(recorder().messages, QStringList{QStringLiteral("Please Enter Air Temperature")});
    recorder().messages.clear();
    // With the air temperature given, the measured 82 and the 96 °F air together choose the tennis
    // page.
    enter({{"txtAirTemp", "96"}, {"txtMeasuredWBGT", "82"}});
    click(F, "cmdCalculate");
    QCOMPARE(recorder().messages, QStringList());
    // 82.0 is in the higher band, and 96 °F is tennis's dangerous heat.
    QCOMPARE(firstLine(child<RichTextPane>(F, "txtGuidelines")), QStringLiteral("Tennis: Dangerous"));
}

// Local time goes to UTC through the zone: Adelaide in summer is UTC+10:30.
void TestFieldWbgtScreen::halfHourZoneGivesTheUtcSun()
{
    // Noon in Adelaide in January is UTC+10:30, which is 01:30 UTC. The direct call below uses
    // that as utcHours 1.5.
    enter(with(kAtlanta, {{"cboTimeZone", "Australia/Adelaide"}, {"dteDate", "2026-01-15"}, {"tmeTime", "12:00"},
                          {"txtLatitude", "-34.93"}, {"txtLongitude", "138.6"}, {"txtWind", "2"}}));
    click(F, "cmdCalculate");
    QCOMPARE(recorder().messages, QStringList());
    // The same case is sent straight to computeFieldWbgt, so the window's conversion from local
    // time to UTC can be checked against it.
    FieldWbgtInput in;
    in.year = 2026;
    in.month = 1;
    in.day = 15;
    in.utcHours = 1.5;
    in.latitude = -34.93;
    in.longitude = 138.6;
    // 90 °F is (90 − 32) / 1.8 = 32.22 °C, the value the window gets from the Atlanta air
    // temperature.
    in.airC = (90 - 32) / 1.8;
    in.solarWm2 = 850;
    const FieldWbgtResult direct = computeFieldWbgt(in);
    QVERIFY(direct.ok);
    // The window shows one decimal, so the direct sun elevation is rounded the same way before the
    // two are compared.
    QCOMPARE(text(F, "txtSunElevation").toDouble(), std::round(direct.sunElevationDeg * 10) / 10);
    // A zone that fits the longitude brings no notice.
    QVERIFY(child<QLabel>(F, "lblNotice")->text().isEmpty());

    // A zone far from the longitude is pointed out.
    enter({{"txtLongitude", "-138.6"}});
    click(F, "cmdCalculate");
    // −138.6° is about −9.2 hours of sun time (138.6 / 15), nearly 20 hours from the zone's
    // +10:30, so the notice warns of it.
    QVERIFY(child<QLabel>(F, "lblNotice")->text().contains(QStringLiteral("far from longitude")));
}

// 01:30 came twice in New York on 2026-11-01: the first (UTC-04:00) is used
// and said; the time the log is offered is that one.
void TestFieldWbgtScreen::aRepeatedHourIsTakenTheFirstTime()
{
    // The time entered is the hour that the clocks go back through, so it happens twice that
    // night.
    enter(with(kAtlanta, {{"dteDate", "2026-11-01"}, {"tmeTime", "01:30"}, {"txtWind", "2"}}));
    click(F, "cmdCalculate");
    QCOMPARE(recorder().messages, QStringList());
    QVERIFY(!text(F, "txtWBGT").isEmpty());
    const QString notice = child<QLabel>(F, "lblNotice")->text();
    // The notice says that the hour was repeated; the next check confirms which offset was taken.
    QVERIFY2(notice.contains(QStringLiteral("01:30 came twice in America/New_York")), qPrintable(notice));
    QVERIFY2(notice.contains(QStringLiteral("UTC-04:00")), qPrintable(notice));
    const QDateTime taken = reg().window(F)->readingTime();
    // 01:30 at UTC−04:00 is 05:30 UTC, so the earlier of the two readings is the one kept.
    QCOMPARE(taken.toUTC(), QDateTime(QDate(2026, 11, 1), QTime(5, 30), Qt::UTC));
    QCOMPARE(taken.offsetFromUtc(), -4 * 3600);

    // An hour later the clocks show it once: no notice.
    enter({{"tmeTime", "02:30"}});
    click(F, "cmdCalculate");
    QVERIFY(!child<QLabel>(F, "lblNotice")->text().contains(QStringLiteral("twice")));
    // 02:30 comes only after the change, at UTC−05:00, so it is 07:30 UTC.
    QCOMPARE(reg().window(F)->readingTime().toUTC(), QDateTime(QDate(2026, 11, 1), QTime(7, 30), Qt::UTC));
}

// The airport estimate is shown only when cloud cover is chosen instead of a solar value, and only
// between 7 am and 7 pm.
void TestFieldWbgtScreen::airportEstimateOnlyWhereDefined()
{
    // The airport estimate of 90 °F, 50 %, 2 pm, sunny is 87.5.
    enter(with(kAtlanta, {{"txtSolar", ""}, {"cboSky", "Sunny"}, {"txtWind", "2"}}));
    // With cloud cover Sunny and no solar value, the estimate is worked out at 2 pm.
    click(F, "cmdCalculate");
    QCOMPARE(text(F, "txtAirportEstimate"), QStringLiteral("87.5"));
    // 21:00 falls outside the estimate's hours, so the field empties and its tooltip gives the
    // hours.
    enter({{"tmeTime", "21:00"}});
    click(F, "cmdCalculate");
    QVERIFY(text(F, "txtAirportEstimate").isEmpty());
    QVERIFY(child<QLineEdit>(F, "txtAirportEstimate")->toolTip().contains(QStringLiteral("7 am to 7 pm")));
    // A typed solar value also empties the estimate, and the tooltip points to the measured
    // reading.
    enter({{"tmeTime", "14:00"}, {"txtSolar", "850"}});
    click(F, "cmdCalculate");
    QVERIFY(text(F, "txtAirportEstimate").isEmpty());
    QVERIFY(child<QLineEdit>(F, "txtAirportEstimate")->toolTip().contains(QStringLiteral("measured")));
}

void TestFieldWbgtScreen::humidityOrDewPoint()
{
    // Typing in either humidity field empties the other, so only one of them is ever read.
    enter({{"txtRH", "50"}});
    QVERIFY(typeInto(F, "txtDewPoint", QStringLiteral("7")));
    QVERIFY(text(F, "txtRH").isEmpty());
    QVERIFY(typeInto(F, "txtRH", QStringLiteral("5")));
    QVERIFY(text(F, "txtDewPoint").isEmpty());

    // 90 °F with a dew point of 69.3 °F is about 50 %: about the same results.
    enter(with(kAtlanta, {{"txtWind", "2"}, {"txtRH", ""}}));
    // At 90 °F air, a dew point of 69.3 °F is about 50 % humidity, so the results should come
    // close to the first results row.
    QVERIFY(retype(F, "txtDewPoint", QStringLiteral("69.3")));
    click(F, "cmdCalculate");
    QCOMPARE(recorder().messages, QStringList());
    // The check allows 0.3 °F, because the dew point gives only about 50 %, not exactly 50 %.
    QVERIFY2(std::abs(text(F, "txtWBGT").toDouble() - 87.6) <= 0.3, qPrintable(text(F, "txtWBGT")));
}

void TestFieldWbgtScreen::resetBackAndReadMe()
{
    // A calculation is made first, so Reset has results to clear as well as readings.
    enter(with(kAtlanta, {{"txtWind", "2"}}));
    click(F, "cmdCalculate");
    QVERIFY(!text(F, "txtWBGT").isEmpty());
    click(F, "cmdReset");
    // Reset empties the readings and the results alike, and the guidance below as well.
    for (const char *f : {"txtAirTemp", "txtRH", "txtWind", "txtSolar", "txtWBGT", "txtHazard"})
        QVERIFY2(text(F, f).isEmpty(), f);
    // The place is not a reading, so its latitude survives Reset.
    QCOMPARE(text(F, "txtLatitude"), QStringLiteral("33.75"));  // the place stays
    QVERIFY(child<RichTextPane>(F, "txtGuidelines")->plainText().isEmpty());

    // The read-me window opens with this window's own page, whose first line names the method.
    click(F, "cmdReadMe");
    QVERIFY(isOpen(Screen::ReadMeViewer));
    QCOMPARE(firstLine(static_cast<ReadMeViewer *>(reg().window(Screen::ReadMeViewer))->pane()),
             QStringLiteral("Field WBGT from Wind and Sun"));
    // Going back from the read-me leaves the field window open and visible.
    click(Screen::ReadMeViewer, "cmdBackfromReadme");
    QVERIFY(isOpen(F));
    QVERIFY(reg().window(F)->isVisible());

    // Back closes the field window and returns to the directory.
    click(F, "cmdBack");
    QVERIFY(!isOpen(F));
    QVERIFY(isOpen(Screen::Directory));
}

void TestFieldWbgtScreen::remembersPlaceAndUnits()
{
    // The entries use non-default units and the second wind height, so each one can be seen to
    // come back after reopening.
    enter(with(kAtlanta, {{"cboTempUnit", "\u00b0C"}, {"cboWindUnit", "knots"},
                          {"cboWindHeight", "2 m (hand-held at the field)"}, {"txtAirTemp", "32"}, {"txtWind", "3"}}));
    // The calculation is what stores the place and units.
    click(F, "cmdCalculate");
    // Closing and reopening the window makes it read everything back from the settings.
    closeAllScreens();
    reg().show(F);
    QCOMPARE(text(F, "txtLatitude"), QStringLiteral("33.75"));
    QCOMPARE(child<QComboBox>(F, "cboTimeZone")->currentText(), QStringLiteral("America/New_York"));
    QCOMPARE(child<QComboBox>(F, "cboTempUnit")->currentText(), QStringLiteral("\u00b0C"));
    QCOMPARE(child<QComboBox>(F, "cboWindUnit")->currentText(), QStringLiteral("knots"));
    // Index 1 is the "2 m (hand-held at the field)" height chosen above.
    QCOMPARE(child<QComboBox>(F, "cboWindHeight")->currentIndex(), 1);
    // Readings are not stored, so the air temperature opens empty.
    QVERIFY(text(F, "txtAirTemp").isEmpty());  // readings are not kept
}

// The settings are written once the answer has been painted, and only when
// something in them changed: a calculation that changes none of them leaves
// the settings file as it was.
void TestFieldWbgtScreen::remembersAfterTheAnswerIsShown()
{
    // Removing the group and syncing makes sure anything found later was written by this test.
    QSettings().remove(QStringLiteral("FieldWBGT"));
    QSettings().sync();
    enter(with(kAtlanta, {{"cboTempUnit", "\u00b0C"}, {"txtAirTemp", "32"}, {"txtWind", "3"}}));
    click(F, "cmdCalculate");
    QVERIFY(!text(F, "txtWBGT").isEmpty());
    // Right after Calculate nothing is written yet, because the save waits in the event queue.
    QVERIFY(!QSettings().contains(QStringLiteral("FieldWBGT/latitude")));
    // Delivering the posted events runs the deferred save.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(QSettings().value(QStringLiteral("FieldWBGT/latitude")).toString(), QStringLiteral("33.75"));
    // The temperature unit is stored as its list index: 1 for °C here, and 0 for °F further down.
    QCOMPARE(QSettings().value(QStringLiteral("FieldWBGT/tempUnit")).toInt(), 1);
    // Syncing puts the file on disk, so its modification time can be taken.
    QSettings().sync();

    const QString file = QSettings().fileName();
    const QDateTime written = QFileInfo(file).lastModified();
    QVERIFY(written.isValid());
    // The 50 ms pause gives any second write a later modification time to show up by.
    QTest::qWait(50);
    click(F, "cmdCalculate");
    QCoreApplication::sendPostedEvents();
    QSettings().sync();
    // Calculating again with nothing changed leaves the file's time as it was.
    QCOMPARE(QFileInfo(file).lastModified(), written);

    // A change is written.
    child<QComboBox>(F, "cboTempUnit")->setCurrentIndex(0);
    // 32 would be refused in °F, below the 40 °F floor, so the air temperature changes along with
    // the unit.
    enter({{"txtAirTemp", "90"}});
    click(F, "cmdCalculate");
    QVERIFY(!text(F, "txtWBGT").isEmpty());
    QCoreApplication::sendPostedEvents();
    // The change of unit is written.
    QCOMPARE(QSettings().value(QStringLiteral("FieldWBGT/tempUnit")).toInt(), 0);
}

void TestFieldWbgtScreen::printHeaderGivesTheFigures()
{
    enter(with(kAtlanta, {{"cboSport", "Soccer"}, {"txtWind", "2"}}));
    click(F, "cmdCalculate");
    // The print header is built from the window and its guidance pane, and the test checks it for
    // three lines.
    const PrintHeader h = printHeader(reg().window(F), child<RichTextPane>(F, "txtGuidelines"));
    const QString all = h.lines.join(QLatin1Char('\n'));
    QVERIFY2(all.contains(QStringLiteral("WBGT in sun (°F): 87.6")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("Sport: Soccer")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("Air temperature: 90")), qPrintable(all));
}

// A town typed by name fills the coordinates and the zone from the gazetteer.
void TestFieldWbgtScreen::findsAPlaceByName()
{
    auto *w = static_cast<FieldWbgtScreen *>(reg().window(F));
    // Without a gazetteer, findPlace refuses at once and says so in a single message; the rest of
    // the test is skipped.
    if (!gazetteerAvailable()) {
        QVERIFY(!w->findPlace(QStringLiteral("Adelaide")));
        QCOMPARE(recorder().messages.size(), 1);
        QSKIP("built without the gazetteer");
    }
    // Here the search goes through the window's finder to the gazetteer, not through a fixed list.
    QVERIFY(w->findPlace(QStringLiteral("Adelaide")));
    QTRY_VERIFY_WITH_TIMEOUT(!w->placeSearch()->busy(), 30000);
    QCOMPARE(recorder().messages, QStringList());
    // Adelaide and Adelaide Hills: nothing is applied before a pick; the city comes first.
    auto *list = child<QComboBox>(F, "cboPlace");
    // At least two places match, so the list waits for a pick and applies nothing yet.
    QVERIFY(list->count() >= 2);
    QVERIFY(w->placeName().isEmpty());
    // The first item is the city itself; picking it fills the name, the coordinates and the zone.
    QVERIFY(pick(list, list->itemText(0)));
    QCOMPARE(w->placeName(), QStringLiteral("Adelaide, South Australia, Australia"));
    QCOMPARE(list->currentText(), w->placeName());
    // The coordinates are checked within 0.2°, which allows for the gazetteer's precision.
    QVERIFY(std::abs(text(F, "txtLatitude").toDouble() + 34.93) < 0.2);
    QVERIFY(std::abs(text(F, "txtLongitude").toDouble() - 138.6) < 0.2);
    QCOMPARE(child<QComboBox>(F, "cboTimeZone")->currentText(), QStringLiteral("Australia/Adelaide"));

    // A name that matches nothing gives one message pointing to latitude and longitude.
    QVERIFY(w->findPlace(QStringLiteral("Xqzzyville")));
    QTRY_VERIFY_WITH_TIMEOUT(!w->placeSearch()->busy(), 30000);
    QCOMPARE(recorder().messages.size(), 1);
    QVERIFY(recorder().messages.first().contains(QStringLiteral("latitude and longitude")));
    // The place chosen before stays in place after the failed search.
    QCOMPARE(text(F, "txtLatitude").left(3), QStringLiteral("-34"));  // the last place stays
}

// The search runs beside the window: while a slow gazetteer looks, the window
// answers; a second search asked for meanwhile wins, and the first's answer
// never lands.
void TestFieldWbgtScreen::placeSearchLeavesTheWindowFree()
{
    // The finder holds each search on a semaphore for up to 10 seconds and records every text
    // asked, under a mutex, because it runs beside the window.
    auto *w = static_cast<FieldWbgtScreen *>(reg().window(F));
    QSemaphore release;
    QStringList asked;
    QMutex askedLock;
    w->placeSearch()->setFinderForTesting([&](std::string_view text, int, std::string_view) {
        {
            QMutexLocker lock(&askedLock);
            asked << QString::fromStdString(std::string(text));
        }
        // With no release within 10 seconds the finder gives up and returns no place.
        if (!release.tryAcquire(1, 10000))
            return std::vector<Place>();
        Place p;
        p.name = std::string(text);
        p.country = "Testland";
        p.timeZone = "Australia/Adelaide";
        // "Second" answers at −20 and anything else at 10, so the latitude shown tells which
        // answer landed.
        p.latitude = text == "Second" ? -20 : 10;
        p.longitude = 130;
        return std::vector<Place>{p};
    });
    // Both searches are started before either one is released.
    QVERIFY(w->findPlace(QStringLiteral("First")));
    QVERIFY(w->findPlace(QStringLiteral("Second")));
    // The window still takes typing while the gazetteer is held.
    QVERIFY(retype(F, "txtAirTemp", QStringLiteral("91")));
    QCOMPARE(text(F, "txtAirTemp"), QStringLiteral("91"));
    QVERIFY(w->placeSearch()->busy());
    // Two releases let both held finders return.
    release.release(2);
    QTRY_VERIFY_WITH_TIMEOUT(!w->placeSearch()->busy(), 30000);
    // Both texts reached the finder in order, so the first search did run; its answer at latitude
    // 10 must have been dropped.
    QCOMPARE(asked, (QStringList{"First", "Second"}));
    // Only the second search's single place is listed, and applied.
    QCOMPARE(child<QComboBox>(F, "cboPlace")->count(), 1);
    QVERIFY(child<QComboBox>(F, "cboPlace")->currentText().startsWith(QStringLiteral("Second")));
    QCOMPARE(text(F, "txtLatitude").left(3), QStringLiteral("-20"));
    // Puts back a finder that calls findPlaces. The test's finder captured the semaphore, list and
    // mutex by reference, and those end with this function.
    w->placeSearch()->setFinderForTesting(
        [](std::string_view text, int n, std::string_view home) { return findPlaces(text, n, home); });
}

// Columbus, Ohio is the place; then a search. The coordinates and the name
// shown (and saved to the log) always belong together.
void TestFieldWbgtScreen::thePlaceIsTheOneChosen_data()
{
    // Each row gives the places found for "Athens", what is done with the list, and the place,
    // latitude, note and message count that must follow.
    QTest::addColumn<std::vector<Place>>("found");
    QTest::addColumn<QString>("then");  // "pick N", "close" (the list closed without a pick), or nothing
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("shownNote");  // part of the line under the place
    QTest::addColumn<int>("messages");
    const QString columbus = QStringLiteral("Columbus, Ohio, United States of America");
    const QString athens = QStringLiteral("Athens, Georgia, United States of America");
    // A single match is applied at once, with no pick needed.
    QTest::newRow("one match is applied")
        << std::vector<Place>{kAthensGeorgia} << "" << athens << "33.9609" << athens << 0;
    // Two matches apply nothing, so Columbus and its latitude stay, and the note asks for a pick.
    QTest::newRow("several wait for a pick")
        << std::vector<Place>{kAthensGeorgia, kAthensGreece} << "" << columbus << "39.9612"
        << "2 places match \"Athens\": pick one" << 0;
    // "pick 1" chooses the item at index 1, which is Athens in Greece.
    QTest::newRow("several, the second picked")
        << std::vector<Place>{kAthensGeorgia, kAthensGreece} << "pick 1" << "Athens, Attica, Greece" << "37.9838"
        << "Athens, Attica, Greece" << 0;
    // Closing the list without a pick keeps Columbus, and the note says so.
    QTest::newRow("several, the list closed without a pick")
        << std::vector<Place>{kAthensGeorgia, kAthensGreece} << "close" << columbus << "39.9612"
        << "No place was picked: the latitude and longitude stay those of " + columbus << 0;
    // An empty answer changes nothing and shows one message.
    QTest::newRow("none found: nothing changes, and it is said")
        << std::vector<Place>{} << "" << columbus << "39.9612" << columbus << 1;
}

void TestFieldWbgtScreen::thePlaceIsTheOneChosen()
{
    QFETCH(std::vector<Place>, found);
    QFETCH(QString, then);
    FieldWbgtScreen *w = fieldWindow();
    // Columbus is chosen first as a single match, so every row starts from a known place.
    searchWith({kColumbusOhio}, QStringLiteral("Columbus, OH"));
    QCOMPARE(w->placeName(), QStringLiteral("Columbus, Ohio, United States of America"));

    searchWith(found, QStringLiteral("Athens"));
    auto *list = child<QComboBox>(F, "cboPlace");
    // The number after "pick " is the index of the item to choose; "pick 1" gives 1.
    if (then.startsWith(QLatin1String("pick")))
        QVERIFY(pick(list, list->itemText(then.section(QLatin1Char(' '), 1).toInt())));
    else if (then == QLatin1String("close"))
        list->hidePopup();
    // Handles the pick or the closing before anything is checked.
    QCoreApplication::processEvents();

    QTEST(w->placeName(), "place");
    QTEST(text(F, "txtLatitude"), "latitude");
    QFETCH(QString, shownNote);
    QVERIFY2(child<QLabel>(F, "lblPlaceShown")->text().contains(shownNote),
             qPrintable(child<QLabel>(F, "lblPlaceShown")->text()));
    QTEST(int(recorder().messages.size()), "messages");
    // What the log and the printout take is the place of the coordinates, whole.
    QTEST(figure(QStringLiteral("Place")), "place");
    QTEST(w->setup().place, "place");
    // While several matches wait for a pick, the list shows the typed text and one item for each
    // match.
    if (then.isEmpty() && found.size() > 1) {
        QCOMPARE(list->currentText(), QStringLiteral("Athens"));
        QCOMPARE(list->count(), int(found.size()));
        // Each item names the state or region, the country and the population.
        QVERIFY2(list->itemText(0).contains(QStringLiteral("Athens, Georgia, United States of America")) &&
                     list->itemText(0).contains(QStringLiteral("people")),
                 qPrintable(list->itemText(0)));
    } else {
        // Otherwise the list shows the name of the place that was applied.
        QCOMPARE(list->currentText(), w->placeName());
    }
}

// The issue's steps, in Debian's gazetteer: with Columbus, Ohio chosen last,
// "Athens" offers Athens, Georgia first and applies nothing.
void TestFieldWbgtScreen::athensFromColumbusOhio()
{
    if (!gazetteerAvailable())
        QSKIP("built without the gazetteer");
    FieldWbgtScreen *w = fieldWindow();
    // The real gazetteer is used through findPlaces, with the home country passed in.
    w->placeSearch()->setFinderForTesting(
        [](std::string_view text, int n, std::string_view home) { return findPlaces(text, n, home); });
    QVERIFY(w->findPlace(QStringLiteral("Columbus, Ohio")));
    QTRY_VERIFY_WITH_TIMEOUT(!w->placeSearch()->busy(), 30000);
    QCOMPARE(w->placeName(), QStringLiteral("Columbus, Ohio, United States of America"));
    // Columbus makes the home country US, and the Athens search passes that in.
    QCOMPARE(w->homeCountry(), QStringLiteral("US"));
    const QString ohio = text(F, "txtLatitude");

    QVERIFY(w->findPlace(QStringLiteral("Athens")));
    QTRY_VERIFY_WITH_TIMEOUT(!w->placeSearch()->busy(), 30000);
    auto *list = child<QComboBox>(F, "cboPlace");
    // At least four places match "Athens", and the one in Georgia is listed first.
    QVERIFY(list->count() >= 4);
    QVERIFY2(list->itemText(0).startsWith(QStringLiteral("Athens, Georgia, United States of America")),
             qPrintable(list->itemText(0)));
    // Several matches apply nothing, so the latitude and zone are still those of Ohio.
    QCOMPARE(text(F, "txtLatitude"), ohio);
    QCOMPARE(child<QComboBox>(F, "cboTimeZone")->currentText(), QStringLiteral("America/New_York"));

    // A state abbreviation narrows the search to one place, which is applied at once.
    QVERIFY(w->findPlace(QStringLiteral("Athens, GA")));
    QTRY_VERIFY_WITH_TIMEOUT(!w->placeSearch()->busy(), 30000);
    QCOMPARE(w->placeName(), QStringLiteral("Athens, Georgia, United States of America"));
    QVERIFY(std::abs(text(F, "txtLatitude").toDouble() - 33.96) < 0.05);
    // Restores the findPlaces finder, as the other search tests do.
    w->placeSearch()->setFinderForTesting(
        [](std::string_view text, int n, std::string_view home) { return findPlaces(text, n, home); });
}

// Coordinates typed by hand belong to no town: the name goes, and that is said.
void TestFieldWbgtScreen::typedCoordinatesCarryNoName()
{
    // A place with a name is chosen first, so its loss can be seen.
    searchWith({kColumbusOhio}, QStringLiteral("Columbus"));
    // Typing one digit into the latitude is enough to drop the name.
    QVERIFY(typeInto(F, "txtLatitude", QStringLiteral("5")));
    QVERIFY(fieldWindow()->placeName().isEmpty());
    // The Place figure stays, but its value is now empty.
    QCOMPARE(figure(QStringLiteral("Place")), QString());
    QVERIFY(child<QComboBox>(F, "cboPlace")->currentText().isEmpty());
    QVERIFY(child<QLabel>(F, "lblPlaceShown")->text().contains(QStringLiteral("no place name")));
}

// The hazard level with what decided it, in words, and the deciding figures
// in bold; each level shown whole.
void TestFieldWbgtScreen::whatDecidedIsSaid_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QString>("hazard");
    QTest::addColumn<QString>("decidedBy");
    QTest::addColumn<QStringList>("bold");  // the fields that stand out
    // The entries are 94 °F, 55 % and 6 mph for football, which puts the psychrometric wet bulb at
    // 79.7 °F, level 4.
    const Entries issue = with(kAtlanta, {{"cboSport", "Football"}, {"txtAirTemp", "94"}, {"txtRH", "55"},
                                          {"cboWindUnit", "mph"}, {"txtWind", "6"}});
    // The measured 82.5 alone gives level 1, but the wet bulb from the readings raises the hazard
    // to 4. That is why the wet-bulb fields are bold as well.
    QTest::newRow("measured WBGT, raised by the wet-bulb rule")
        << with(issue, {{"txtMeasuredWBGT", "82.5"}}) << "4 (Very High)"
        << "Hazard level 4 (Very High) by the wet-bulb rule: the psychrometric wet bulb, 79.7 °F, worked out from "
           "the readings typed, is at level 4. On its own, the WBGT measured on site, 82.5 °F, gives 1 (Moderate)."
        << QStringList{"txtHazard", "txtMeasuredWBGT", "txtPsychroWB", "txtWetBulbLevel"};
    // With no readings there is no wet bulb, so only the measured value is bold.
    QTest::newRow("measured WBGT alone")
        << Entries{{"cboSport", "Football"}, {"txtMeasuredWBGT", "82.5"}} << "1 (Moderate)"
        << "Hazard level 1 (Moderate) from the WBGT measured on site, 82.5 °F."
        << QStringList{"txtHazard", "txtMeasuredWBGT"};
    // The model's 87.6 gives level 3, and the wet bulb at 74.5 gives only level 1, so the WBGT
    // alone decides.
    QTest::newRow("the model's WBGT, the wet bulb lower")
        << with(kAtlanta, {{"cboSport", "Soccer"}, {"txtWind", "2"}}) << "3 (High)"
        << "Hazard level 3 (High) from the WBGT in sun, 87.6 °F. The psychrometric wet bulb, 74.5 °F, gives 1 "
           "(Moderate), lower."
        << QStringList{"txtHazard", "txtWBGT"};
    // In the evening, without the sun, the WBGT is lower and the wet bulb the same.
    QTest::newRow("the model's WBGT, the wet bulb raises it")
        << with(issue, {{"tmeTime", "21:00"}}) << "4 (Very High)"
        << "Hazard level 4 (Very High) by the wet-bulb rule: the psychrometric wet bulb, 79.7 °F, is at level 4. "
           "On its own, the WBGT in sun, 84.0 °F, gives 2 (Moderately High)."
        << QStringList{"txtHazard", "txtWBGT", "txtPsychroWB", "txtWetBulbLevel"};
    // Level 5 is the longest hazard text, and the width check in the test must still find it fits
    // whole.
    QTest::newRow("dangerous shows whole")
        << with(kAtlanta, {{"cboSport", "Football"}, {"txtWind", "0.5"}}) << "5 (Dangerous)"
        << "Hazard level 5 (Dangerous) from the WBGT in sun, 93.8 °F." << QStringList{"txtHazard", "txtWBGT"};
}

void TestFieldWbgtScreen::whatDecidedIsSaid()
{
    QFETCH(Entries, entries);
    QFETCH(QString, decidedBy);
    QFETCH(QStringList, bold);
    // A fixed window size gives the width check below a known width to measure against.
    reg().window(F)->resize(1060, 600);
    enter(entries);
    click(F, "cmdCalculate");
    QCOMPARE(recorder().messages, QStringList());
    QTEST(text(F, "txtHazard"), "hazard");
    const QString said = child<QLabel>(F, "lblDecidedBy")->text();
    // Only the start is compared; the label may go on after it.
    QVERIFY2(said.startsWith(decidedBy), qPrintable(said));
    // The log takes the same wording as the label.
    QCOMPARE(figure(QStringLiteral("Decided by")), said);
    // No claim that the measured WBGT alone decided when it did not.
    QVERIFY(!child<QLabel>(F, "lblNotice")->text().contains(QStringLiteral("follow the WBGT measured")));
    // Each field is bold exactly when the row lists it, and its text must fit in the box.
    for (const char *name : {"txtHazard", "txtWBGT", "txtMeasuredWBGT", "txtPsychroWB", "txtWetBulbLevel",
                             "txtNaturalWB", "txtAirportEstimate"}) {
        auto *f = child<QLineEdit>(F, name);
        QVERIFY2(f->font().bold() == bold.contains(QString::fromLatin1(name)), name);
        // Every result whole in its box.
        const int room = f->contentsRect().width() - 4;
        QVERIFY2(QFontMetrics(f->font()).horizontalAdvance(f->text()) <= room,
                 qPrintable(QStringLiteral("%1: %2 in %3 px").arg(QString::fromLatin1(name), f->text()).arg(room)));
    }
}

// Each wet bulb says what it is, and the one the rule reads sits under the rule's level.
void TestFieldWbgtScreen::theWetBulbsAreToldApart()
{
    // The labels are read before any calculation, so their wording does not depend on results.
    const QString psychro = child<QLabel>(F, "lblPsychroWB")->text();
    const QString natural = child<QLabel>(F, "lblNaturalWB")->text();
    QVERIFY2(psychro.contains(QStringLiteral("the wet-bulb rule reads")), qPrintable(psychro));
    QVERIFY2(natural.contains(QStringLiteral("not the rule's")), qPrintable(natural));
    QVERIFY2(child<QLabel>(F, "lblAirportEstimate")->text().contains(QStringLiteral("comparison")),
             qPrintable(child<QLabel>(F, "lblAirportEstimate")->text()));
    auto *grid = qobject_cast<QGridLayout *>(child<QLabel>(F, "lblPsychroWB")->parentWidget()->layout());
    QVERIFY(grid);
    const auto rowOf = [grid](const char *name) {
        // Only the row is used; the column and spans are required by getItemPosition.
        int row = -1, column, rowSpan, columnSpan;
        grid->getItemPosition(grid->indexOf(child<QWidget>(F, name)), &row, &column, &rowSpan, &columnSpan);
        return row;
    };
    // The psychrometric wet bulb sits in the row directly under the wet-bulb level.
    QCOMPARE(rowOf("txtPsychroWB"), rowOf("txtWetBulbLevel") + 1);
    // The log keeps each under its own name.
    enter(with(kAtlanta, {{"txtWind", "2"}}));
    // After a calculation, each of the three results is logged under its own caption, with the
    // text its field shows.
    click(F, "cmdCalculate");
    QCOMPARE(figure(QStringLiteral("Psychrometric wet bulb (°F)")), text(F, "txtPsychroWB"));
    QCOMPARE(figure(QStringLiteral("Natural wet bulb (°F)")), text(F, "txtNaturalWB"));
    QCOMPARE(figure(QStringLiteral("WBGT in sun (°F)")), text(F, "txtWBGT"));
}

// Nothing typed or pasted is dropped; what is no number shows so and is
// refused by Calculate, naming the field; a decimal comma is a point.
void TestFieldWbgtScreen::numberFieldsTakeWhatIsTyped_data()
{
    // The fields are typed in after a good Atlanta entry. A refused text keeps its own form, and
    // its message is checked after Calculate.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("message");  // after Calculate; empty: it calculates
    QTest::newRow("the issue's paste") << "txtAirTemp" << "abc 8e5,1" << true
                                       << "Air temperature: \"abc 8e5,1\" is not a number. Please type digits, "
                                          "with a point or a comma before the decimals.";
    QTest::newRow("letters in the wind") << "txtWind" << "2 m/s" << true
                                         << "Wind speed: \"2 m/s\" is not a number. Please type digits, with a "
                                            "point or a comma before the decimals.";
    QTest::newRow("two points") << "txtLongitude" << "-84.3.9" << true
                                << "Longitude: \"-84.3.9\" is not a number. Please type digits, with a point or a "
                                   "comma before the decimals.";
    // A decimal comma is read as a point, so "90,0" calculates as 90.
    QTest::newRow("a decimal comma") << "txtAirTemp" << "90,0" << false << "";
    QTest::newRow("a minus and a point") << "txtLongitude" << "-84.39" << false << "";
    // ".5" is read as 0.5 m/s.
    QTest::newRow("a point first") << "txtWind" << ".5" << false << "";
}

void TestFieldWbgtScreen::numberFieldsTakeWhatIsTyped()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(QString, message);
    // A good entry comes first, so the only fault Calculate can report is in this row's field.
    enter(with(kAtlanta, {{"txtWind", "2"}}));
    const QByteArray name = field.toLatin1();
    QVERIFY(retype(F, name.constData(), typed));
    auto *f = child<QLineEdit>(F, name.constData());
    // The text is kept exactly as typed, even when it is no number.
    QCOMPARE(f->text(), typed);
    // A text that is no number is marked at once in three ways, before Calculate: a property, the
    // tooltip and a bordered style.
    QCOMPARE(f->property("refused").toBool(), refused);
    QCOMPARE(f->toolTip().contains(QStringLiteral("is not a number")), refused);
    QCOMPARE(f->styleSheet().contains(QStringLiteral("border")), refused);
    click(F, "cmdCalculate");
    // value(0) gives an empty text when there are no messages, so it matches the empty message of
    // the rows that calculate.
    QCOMPARE(recorder().messages.value(0), message);
    if (message.isEmpty())
        QVERIFY(!text(F, "txtWBGT").isEmpty());
    // Mended, the frame and the tooltip go.
    QVERIFY(retype(F, name.constData(), QStringLiteral("1")));
    QVERIFY(!f->property("refused").toBool());
    QVERIFY(f->styleSheet().isEmpty());
}

// The platform's shortcuts, in a number field of the window.
void TestFieldWbgtScreen::editingShortcuts_data()
{
    // The letters stand for keys pressed with Ctrl. Only v goes to txtRH; every other key goes to
    // txtAirTemp.
    QTest::addColumn<QString>("start");   // in txtAirTemp
    QTest::addColumn<QString>("keys");    // a: Ctrl+A, c: Ctrl+C, x: Ctrl+X, v: Ctrl+V (into txtRH), z: Ctrl+Z
    QTest::addColumn<QString>("airTemp");
    QTest::addColumn<QString>("rh");
    QTest::newRow("select all, copy, paste") << "91.5" << "acv" << "91.5" << "91.5";
    QTest::newRow("select all, cut, paste") << "91.5" << "axv" << "" << "91.5";
    // Select all, then cut, empties the field; undo brings 91.5 back. Nothing is pasted, so
    // humidity stays empty.
    QTest::newRow("cut, then undo") << "91.5" << "axz" << "91.5" << "";
}

void TestFieldWbgtScreen::editingShortcuts()
{
    QFETCH(QString, start);
    QFETCH(QString, keys);
    // Humidity is emptied first, so after a paste it holds only what came from the clipboard.
    QVERIFY(retype(F, "txtRH", QString()));
    QVERIFY(retype(F, "txtAirTemp", start));
    auto *air = child<QLineEdit>(F, "txtAirTemp");
    auto *rh = child<QLineEdit>(F, "txtRH");
    // Each letter is sent as its key with Ctrl; v alone goes to the humidity field.
    for (const QChar k : keys) {
        const bool paste = k == QLatin1Char('v');
        QTest::keyClick(paste ? rh : air, k == QLatin1Char('a')   ? Qt::Key_A
                                          : k == QLatin1Char('c') ? Qt::Key_C
                                          : k == QLatin1Char('x') ? Qt::Key_X
                                          : k == QLatin1Char('v') ? Qt::Key_V
                                                                  : Qt::Key_Z,
                        Qt::ControlModifier);
    }
    QTEST(air->text(), "airTemp");
    QTEST(rh->text(), "rh");
}

// Enter in a reading's field or list calculates; in the place field it searches; on a button it presses it.
void TestFieldWbgtScreen::enterPressesCalculate_data()
{
    // Each row names the widget that has focus when Return is pressed, and says whether the WBGT
    // must then appear.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("calculates");
    for (const char *name : {"txtAirTemp", "txtLatitude", "txtMeasuredWBGT", "tmeTime", "dteDate", "cboSky",
                             "cboWindUnit"})
        QTest::newRow(name) << name << true;
    // Return in the place list starts a search instead, so no WBGT appears.
    QTest::newRow("cboPlace") << "cboPlace" << false;
}

void TestFieldWbgtScreen::enterPressesCalculate()
{
    QFETCH(QString, focus);
    QFETCH(bool, calculates);
    // The readings are complete, so a calculation started by Return gives a WBGT.
    enter(with(kAtlanta, {{"txtWind", "2"}}));
    QWidget *w = child<QWidget>(F, focus.toLatin1().constData());
    QVERIFY(w);
    // The window is activated so that focus and key events reach its widgets.
    reg().window(F)->activateWindow();
    w->setFocus();
    QWidget *target = w;
    // An editable list takes keys in its line edit, so Return is sent there.
    if (auto *list = qobject_cast<QComboBox *>(w); list && list->isEditable())
        target = list->lineEdit();
    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(!text(F, "txtWBGT").isEmpty(), calculates);

    // Enter on a focused button presses it: Reset empties the readings.
    auto *reset = child<QPushButton>(F, "cmdReset");
    reset->setFocus();
    // Return on the focused Reset button presses it, and the readings are emptied.
    QTest::keyClick(reset, Qt::Key_Return);
    QVERIFY(text(F, "txtAirTemp").isEmpty());
}

// "15:30" and "2026-08-14" typed whole, however the field was entered.
void TestFieldWbgtScreen::timesAndDatesTypedInFull_data()
{
    // Each row gives the edit, how it was entered, and the text typed, which must then be shown
    // exactly.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("entered");  // click at the start, click in the middle, Ctrl+A, Tab
    QTest::addColumn<QString>("typed");
    // Four ways in times three texts gives twelve rows; %s in the row name is filled with the way.
    for (const char *how : {"click start", "click middle", "ctrl+a", "tab"}) {
        QTest::addRow("time, %s", how) << "tmeTime" << how << "15:30";
        QTest::addRow("time with one-digit hour, %s", how) << "tmeTime" << how << "09:05";
        QTest::addRow("date, %s", how) << "dteDate" << how << "2026-08-14";
    }
}

void TestFieldWbgtScreen::timesAndDatesTypedInFull()
{
    QFETCH(QString, field);
    QFETCH(QString, entered);
    QFETCH(QString, typed);
    // QDateTimeEdit is the base of both the time and the date field, so one test serves both.
    auto *edit = child<QDateTimeEdit>(F, field.toLatin1().constData());
    // The starting value differs from every typed text, so the text shown must come from typing
    // alone.
    edit->setDateTime(QDateTime(QDate(2026, 7, 15), QTime(11, 47)));
    reg().window(F)->activateWindow();
    // Clicks go to the line edit inside, where the text is shown.
    auto *line = edit->findChild<QLineEdit *>();
    if (entered == QLatin1String("click start")) {
        // Three pixels from the left, half way down, is a click at the start of the text.
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(3, line->height() / 2));
    } else if (entered == QLatin1String("click middle")) {
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() / 2, line->height() / 2));
    } else if (entered == QLatin1String("ctrl+a")) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    } else {
        edit->setFocus(Qt::TabFocusReason);
    }
    // The characters are typed one by one; the date shows as typed, so its display format is
    // year-month-day.
    QTest::keyClicks(edit, typed);
    QCOMPARE(line->text(), typed);
}

// 02:30 on the day New York's clocks go forward never happened: the time field
// says so at once, and no reading is placed at it.
void TestFieldWbgtScreen::aSkippedTimeIsSaidNotToExist()
{
    // The hour the clocks skip in spring, set without pressing Calculate.
    enter({{"cboTimeZone", "America/New_York"}, {"dteDate", "2026-03-08"}, {"tmeTime", "02:30"}});
    auto *check = child<QLabel>(F, "lblTimeCheck");
    // The label under the time is shown at once.
    QVERIFY(!check->isHidden());
    QCOMPARE(check->text(), QStringLiteral("2026-03-08 02:30 does not exist in America/New_York: the clocks went "
                                           "forward and skipped it."));
    QVERIFY(child<QTimeEdit>(F, "tmeTime")->property("refused").toBool());
    QVERIFY(child<QTimeEdit>(F, "tmeTime")->toolTip().contains(QStringLiteral("does not exist")));
    // A time that never happened gives no reading time at all.
    QVERIFY(!reg().window(F)->readingTime().isValid());
    // 03:30 exists after the change, so the label, the mark and the reading time all return to
    // normal.
    enter({{"tmeTime", "03:30"}});
    QVERIFY(check->isHidden());
    QVERIFY(!child<QTimeEdit>(F, "tmeTime")->property("refused").toBool());
    QVERIFY(reg().window(F)->readingTime().isValid());
}

void TestFieldWbgtScreen::skyListTakesTypeAhead()
{
    auto *sky = child<QComboBox>(F, "cboSky");
    // No sky is chosen at first, so the placeholder shows.
    QCOMPARE(sky->currentIndex(), -1);
    QCOMPARE(sky->placeholderText(), QStringLiteral("Cloud Cover"));
    sky->setFocus();
    // Typing "Pa" picks the first item beginning with those letters.
    QTest::keyClicks(sky, QStringLiteral("Pa"));
    QCOMPARE(sky->currentText(), QStringLiteral("Partly Cloudy"));
}


// Adelaide on the morning the clocks went back (5 April 2026, ACDT to ACST at
// 03:00): the readings of the hour nearest 08:20 come from the worldwide
// forecast, each marked until typed over; its solar radiation is the hour's
// mean, so the model takes the sun half an hour earlier than for one typed.
void TestFieldWbgtScreen::fillFromForecast()
{
    // The forecast answer is read from a recorded file, so no network is needed.
    QFile data(QStringLiteral(SUNWARDEN_TEST_SERVICE_DATA "/openmeteo-adelaide.json"));
    QVERIFY(data.open(QIODevice::ReadOnly));
    const QByteArray answer = data.readAll();
    // A local service answers the forecast path with the recorded answer and status 200.
    test::LocalService service;
    QVERIFY(service.listen());
    service.answers[QStringLiteral("/v1/forecast")] = {200, answer};
    auto *window = qobject_cast<FieldWbgtScreen *>(reg().window(F));
    // The window's forecast client is pointed at the local service.
    window->forecastClient()->setBaseUrl(QUrl(service.base() + QStringLiteral("/v1/forecast")));
    // The zone, units, place, date and time are set before the forecast is asked for, since the
    // request and the filled values depend on them.
    QVERIFY(pick(F, "cboTimeZone", QStringLiteral("Australia/Adelaide")));
    QVERIFY(pick(F, "cboTempUnit", QStringLiteral("\u00b0C")));
    QVERIFY(pick(F, "cboWindUnit", QStringLiteral("m/s")));
    QVERIFY(retype(F, "txtLatitude", QStringLiteral("-34.93")));
    QVERIFY(retype(F, "txtLongitude", QStringLiteral("138.6")));
    child<QDateEdit>(F, "dteDate")->setDate(QDate(2026, 4, 5));
    child<QTimeEdit>(F, "tmeTime")->setTime(QTime(8, 20));
    click(F, "cmdFillFromForecast");
    // The "filled" label shows once the answer has been applied; the wait is up to 10 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>(F, "lblFilled")->isVisible(), 10000);
    QVERIFY2(recorder().messages.isEmpty(), qPrintable(recorder().messages.join('\n')));
    // Exactly one request reached the service.
    QCOMPARE(service.paths.size(), 1);
    QVERIFY(child<QLabel>(F, "lblFilled")->text().contains(QStringLiteral("Weather data by Open-Meteo.com")));

    // 08:00 ACST is 22:30 UTC on the 4th: the hour is not shifted by the change.
    QCOMPARE(child<QTimeEdit>(F, "tmeTime")->time(), QTime(8, 0));
    // The same answer is parsed here to get the expected values for the hour.
    const OpenMeteoForecast forecast = parseOpenMeteoForecast(answer);
    // 08:00 ACST at UTC+9:30 is 22:30 UTC the previous day; forecast hours are keyed in minutes
    // since the epoch.
    const std::int64_t moment = QDateTime(QDate(2026, 4, 4), QTime(22, 30), Qt::UTC).toSecsSinceEpoch() / 60;
    const auto hour = std::find_if(forecast.hours.begin(), forecast.hours.end(),
                                   [moment](const HourReadings &h) { return h.utcMinute == moment; });
    // That hour must have sunlight, so the later comparison of sun heights means something.
    QVERIFY(hour != forecast.hours.end() && hour->solarWm2 && *hour->solarWm2 > 0);
    // Each field has its forecast value and the number of decimals it is shown with.
    const struct {
        const char *field;
        double value;
        int decimals;
    } filled[] = {{"txtAirTemp", *hour->airC, 1},
                  {"txtRH", *hour->relHumidityPct, 0},
                  {"txtWind", *hour->windMs, 1},
                  {"txtSolar", *hour->solarWm2, 0},
                  {"txtPressure", *hour->pressureHpa, 1}};
    for (const auto &f : filled) {
        const auto *e = child<QLineEdit>(F, f.field);
        // The text is the forecast value with the field's decimals, such as one decimal for air
        // temperature.
        QCOMPARE(e->text(), QString::number(f.value, 'f', f.decimals));
        QVERIFY2(FieldWbgtScreen::filledFromForecast(e), f.field);
        QVERIFY2(e->toolTip().startsWith(QStringLiteral("Filled from Open-Meteo's forecast")), f.field);
        // A filled field is not in the input blue, which marks a typed one.
        QVERIFY2(e->palette().color(QPalette::Base) != ui::kInputBlue, f.field);
    }
    // Forecast wind is taken at 10 m, the height chosen here.
    QVERIFY(child<QComboBox>(F, "cboWindHeight")->currentText().contains(QStringLiteral("10")));

    click(F, "cmdCalculate");
    // Keeps the sun elevation worked out with the forecast's hourly mean of sunlight.
    const QString sunWithMean = text(F, "txtSunElevation");
    QVERIFY(!text(F, "txtWBGT").isEmpty());
    // Typed over: the coach's own reading, at the moment.
    const QString solar = text(F, "txtSolar");
    // Retyping the same value changes nothing in it, only who gave it.
    QVERIFY(retype(F, "txtSolar", solar));
    const auto *solarField = child<QLineEdit>(F, "txtSolar");
    QVERIFY(!FieldWbgtScreen::filledFromForecast(solarField));
    // The field is marked as typed: blue, with no "Filled" tooltip.
    QCOMPARE(solarField->palette().color(QPalette::Base), QColor(ui::kInputBlue));
    QVERIFY(!solarField->toolTip().startsWith(QStringLiteral("Filled")));
    // The other fields keep their forecast marks.
    QVERIFY(FieldWbgtScreen::filledFromForecast(child<QLineEdit>(F, "txtAirTemp")));
    click(F, "cmdCalculate");
    // A typed value is taken at the moment itself, half an hour after the mean's time, and the sun
    // has climbed by more than 3°.
    QVERIFY2(text(F, "txtSunElevation").toDouble() > sunWithMean.toDouble() + 3,
             qPrintable(sunWithMean + QStringLiteral(" then ") + text(F, "txtSunElevation")));

    // Reset clears the marks with the readings.
    click(F, "cmdReset");
    // Reset removes the forecast marks and hides the "filled" label.
    QVERIFY(!FieldWbgtScreen::filledFromForecast(child<QLineEdit>(F, "txtAirTemp")));
    QVERIFY(!child<QLabel>(F, "lblFilled")->isVisible());
}

// Creates the application and runs every private slot of the test class in order.
QTEST_MAIN(TestFieldWbgtScreen)
#include "tst_fieldwbgtscreen.moc"

// The day plan: reading pasted rows and CSV files, rating each hour exactly
// as the field WBGT window rates one reading, the hour's action, and the
// summary a coach reads first.

#include "models/dayplan/dayplan.h"
#include "models/core/documentnames.h"
#include "models/field/fieldwbgt.h"
#include "models/core/hazard.h"
#include "models/core/numeric.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace sunwarden;

namespace {

QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

// Eastern daylight time all year: enough for a day in July.
PlanSettings atlanta(std::string sport = "Soccer")
{
    PlanSettings s;
    s.date = {2026, 7, 15};
    s.latitude = "33.75";
    s.longitude = "-84.39";
    s.sport = std::move(sport);
    s.daySkyItem = "Sunny";
    s.offsetAtUtc = [](std::int64_t) { return -240; };
    s.offsetAtLocal = [](CivilDate, int) { return -240; };
    return s;
}

PlanHour ratedHour(int hour, double sunF)
{
    PlanHour h;
    h.rated = true;
    h.localDate = {2026, 7, 15};
    h.localMinutes = hour * 60;
    h.utcMinute = daysFromCivil(h.localDate) * 1440 + hour * 60 + 240;
    h.time = clockText(hour * 60);
    h.wbgtSunF = sunF;
    return h;
}

// New York's rules in 2026: daylight time (UTC-4) from 07:00 UTC on 8 March
// to 06:00 UTC on 1 November, standard time (UTC-5) otherwise.
int newYorkOffset(std::int64_t utcMinute)
{
    const std::int64_t start = daysFromCivil({2026, 3, 8}) * 1440 + 7 * 60;
    const std::int64_t end = daysFromCivil({2026, 11, 1}) * 1440 + 6 * 60;
    return utcMinute >= start && utcMinute < end ? -240 : -300;
}

// A forecast's rows every hour from `from` for `count` hours (UTC), `skip` left out.
std::vector<HourReadings> hourlyForecast(std::int64_t from, int count, const std::vector<std::int64_t> &skip = {})
{
    std::vector<HourReadings> rows;
    for (int i = 0; i < count; ++i) {
        const std::int64_t u = from + i * 60;
        if (std::find(skip.begin(), skip.end(), u) != skip.end())
            continue;
        HourReadings r;
        r.utcMinute = u;
        r.airC = 20;
        r.relHumidityPct = 50;
        r.windMs = 2;
        r.windHeightM = 10;
        rows.push_back(r);
    }
    return rows;
}

}  // namespace

class TestDayPlan : public QObject {
    Q_OBJECT
private slots:
    void calendar();
    void clockTimes_data();
    void clockTimes();
    void offsetTexts();
    void isoMoments_data();
    void isoMoments();
    void pastedRows_data();
    void pastedRows();
    void pastedRowsKeepTheirPlace();
    void csvFiles_data();
    void csvFiles();
    void csvValues();
    void hoursMatchSingleEvaluations();
    void hourlyMeanRadiationOverTheClockChange();
    void forecastPressure();
    void localTimesUseTheZone();
    void daysTheClocksChange_data();
    void daysTheClocksChange();
    void planDayRowsOfManyDates();
    void badHoursKeepTheirReason();
    void summaryOfADay_data();
    void summaryOfADay();
    void summaryNamesThePagesOwnStops();
    void actions_data();
    void actions();
    void actionStopsExactlyWhereThePagesStop();
};

void TestDayPlan::calendar()
{
    for (const CivilDate d : {CivilDate{1970, 1, 1}, CivilDate{2000, 2, 29}, CivilDate{2026, 7, 15},
                              CivilDate{1, 1, 1}, CivilDate{9999, 12, 31}, CivilDate{1900, 3, 1}})
        QCOMPARE(civilFromDays(daysFromCivil(d)), d);
    QCOMPARE(daysFromCivil({1970, 1, 1}), 0);
    QCOMPARE(daysFromCivil({2026, 7, 15}), 20649);
    QCOMPARE(civilFromDays(-1), (CivilDate{1969, 12, 31}));
}

void TestDayPlan::clockTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minutes");  // -1: not a time
    QTest::newRow("24-hour") << "15:00" << 900;
    QTest::newRow("seconds") << "07:05:00" << 425;
    QTest::newRow("two digits") << "07" << 420;
    QTest::newRow("pm") << "3 pm" << 900;
    QTest::newRow("p.m.") << "3:30 p.m." << 930;
    QTest::newRow("12 am is midnight") << "12 AM" << 0;
    QTest::newRow("12 pm is noon") << "12pm" << 720;
    QTest::newRow("bare 7 is ambiguous") << "7" << -1;
    QTest::newRow("hour 24") << "24:00" << -1;
    QTest::newRow("minute 60") << "10:60" << -1;
    QTest::newRow("13 pm") << "13 pm" << -1;
    QTest::newRow("words") << "noon" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestDayPlan::clockTimes()
{
    QFETCH(QString, text);
    QFETCH(int, minutes);
    const auto m = parseClockTime(text.toStdString());
    QCOMPARE(m.value_or(-1), minutes);
}

// A zone's offset as the notes name it: whole hours bare, the minutes of a
// half or three-quarter hour zone with two digits.
void TestDayPlan::offsetTexts()
{
    const std::pair<int, const char *> cases[] = {{0, "UTC+0"},        {-300, "UTC-5"},    {330, "UTC+5:30"},
                                                  {345, "UTC+5:45"},  {-210, "UTC-3:30"}, {65, "UTC+1:05"},
                                                  {840, "UTC+14"},    {-570, "UTC-9:30"}};
    for (const auto &[minutes, text] : cases)
        QCOMPARE(utcOffsetText(minutes), std::string(text));
}

void TestDayPlan::isoMoments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("utcMinute");  // -1: refused
    const qint64 day = daysFromCivil({2026, 7, 15}) * 1440;
    QTest::newRow("Z") << "2026-07-15T18:00:00Z" << day + 18 * 60;
    QTest::newRow("offset") << "2026-07-15T14:00-04:00" << day + 18 * 60;
    QTest::newRow("service style") << "2026-07-15T18:00:00+00:00" << day + 18 * 60;
    QTest::newRow("fraction") << "2026-07-15T18:00:00.000Z" << day + 18 * 60;
    QTest::newRow("east, over midnight") << "2026-07-16T01:30+05:30" << day + 20 * 60;
    QTest::newRow("compact offset") << "2026-07-15T14:00-0400" << day + 18 * 60;
    QTest::newRow("no offset is local, not a moment") << "2026-07-15T14:00" << qint64(-1);
    QTest::newRow("30 February") << "2026-02-30T10:00Z" << qint64(-1);
    QTest::newRow("bad offset") << "2026-07-15T14:00+25:00" << qint64(-1);
}

void TestDayPlan::isoMoments()
{
    QFETCH(QString, text);
    QFETCH(qint64, utcMinute);
    QCOMPARE(parseIsoMoment(text.toStdString()).value_or(-1), utcMinute);
}

void TestDayPlan::pastedRows_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("celsius");
    QTest::addColumn<bool>("dewPoint");
    QTest::addColumn<QString>("error");  // a part of the error; empty: read
    QTest::addColumn<double>("airC");
    QTest::addColumn<double>("rh");   // -1: none
    QTest::addColumn<double>("dewC");  // -1: none
    QTest::addColumn<double>("windMs");
    QTest::addColumn<QString>("sky");  // item, "W600", "C40" (cloud %), or empty

    QTest::newRow("tabs, °F, mph") << "15:00\t95\t50\t10\tSunny" << false << false << "" << 35.0 << 50.0 << -1.0
                                   << 4.4704 << "Sunny";
    QTest::newRow("commas, units on values") << "3 pm, 35 C, 50%, 16 km/h, 600 W/m2" << false << false << ""
                                             << 35.0 << 50.0 << -1.0 << 16 / 3.6 << "W600";
    QTest::newRow("degree sign") << "15:00\t95°F\t50 %\t4 m/s\tpartly cloudy" << true << false << "" << 35.0
                                 << 50.0 << -1.0 << 4.0 << "Partly Cloudy";
    QTest::newRow("dew point column") << "15:00,95,77,calm,Sunny" << false << true << "" << 35.0 << -1.0 << 25.0
                                      << 0.0 << "Sunny";
    QTest::newRow("% wins over the dew-point choice") << "15:00,95,50%,5,Sunny" << false << true << "" << 35.0
                                                      << 50.0 << -1.0 << 2.2352 << "Sunny";
    QTest::newRow("cloud cover in %") << "15:00,95,50,5,40%" << false << false << "" << 35.0 << 50.0 << -1.0
                                      << 2.2352 << "C40";
    QTest::newRow("sky left out") << "15:00,95,50,5" << false << false << "" << 35.0 << 50.0 << -1.0 << 2.2352
                                  << "";
    QTest::newRow("knots") << "15:00,35,50,10 kt," << true << false << "" << 35.0 << 50.0 << -1.0
                           << 10 * 1852.0 / 3600 << "";
    QTest::newRow("bad time") << "soon,95,50,5,Sunny" << false << false << "Line 1, time: \"soon\" is not a time"
                              << 0.0 << -1.0 << -1.0 << 0.0 << "";
    QTest::newRow("bad air") << "15:00,hot,50,5,Sunny" << false << false << "Line 1, air: \"hot\"" << 0.0 << -1.0
                             << -1.0 << 0.0 << "";
    QTest::newRow("air in kelvin") << "15:00,308 K,50,5,Sunny" << false << false << "Line 1, air" << 0.0 << -1.0
                                   << -1.0 << 0.0 << "";
    QTest::newRow("bad humidity") << "15:00,95,humid,5,Sunny" << false << false << "Line 1, humidity" << 0.0
                                  << -1.0 << -1.0 << 0.0 << "";
    QTest::newRow("bad wind unit") << "15:00,95,50,5 furlongs,Sunny" << false << false << "Line 1, wind" << 0.0
                                   << -1.0 << -1.0 << 0.0 << "";
    QTest::newRow("bad sky") << "15:00,95,50,5,Drizzle" << false << false << "Line 1, sky: \"Drizzle\"" << 0.0
                             << -1.0 << -1.0 << 0.0 << "";
    QTest::newRow("too few columns") << "15:00,95,50" << false << false << "found 3 columns" << 0.0 << -1.0 << -1.0
                                     << 0.0 << "";
    QTest::newRow("too many columns") << "15:00,95,50,5,Sunny,x" << false << false << "found 6 columns" << 0.0
                                      << -1.0 << -1.0 << 0.0 << "";
}

void TestDayPlan::pastedRows()
{
    QFETCH(QString, line);
    QFETCH(bool, celsius);
    QFETCH(bool, dewPoint);
    QFETCH(QString, error);
    PasteOptions o;
    o.celsius = celsius;
    o.humidityIsDewPoint = dewPoint;
    const auto rows = parsePastedRows(line.toStdString(), o);
    QCOMPARE(rows.size(), size_t(1));
    const HourReadings &r = rows.front();
    QCOMPARE(r.line, 1);
    if (!error.isEmpty()) {
        QVERIFY2(q(r.error).contains(error), qPrintable(q(r.error)));
        return;
    }
    QVERIFY2(r.error.empty(), r.error.c_str());
    QFETCH(double, airC);
    QFETCH(double, rh);
    QFETCH(double, dewC);
    QFETCH(double, windMs);
    QFETCH(QString, sky);
    QVERIFY(std::abs(*r.airC - airC) < 1e-9);
    QCOMPARE(r.relHumidityPct.value_or(-1), rh);
    QVERIFY(std::abs(r.dewPointC.value_or(-1) - dewC) < 1e-9);
    QVERIFY(std::abs(*r.windMs - windMs) < 1e-9);
    QCOMPARE(r.windHeightM.value_or(0), 10.0);
    if (sky.startsWith('W'))
        QCOMPARE(r.solarWm2.value_or(-1), sky.mid(1).toDouble());
    else if (sky.startsWith('C'))
        QCOMPARE(r.cloudEighths.value_or(-1), sky.mid(1).toDouble() * 8 / 100);
    else
        QCOMPARE(q(r.skyItem), sky);
}

void TestDayPlan::pastedRowsKeepTheirPlace()
{
    // A header, a blank line and a bad row: the good rows are all read, the
    // bad one stays where it was with its line number.
    const auto rows = parsePastedRows("Time\tTemp\tRH\tWind\tSky\r\n"
                                      "14:00\t93\t45\t6\tSunny\r\n"
                                      "\r\n"
                                      "15:00\t9O\t44\t6\tSunny\r\n"
                                      "16:00\t94\t42\t6\tSunny\r\n",
                                      {});
    QCOMPARE(rows.size(), size_t(3));
    QCOMPARE(rows[0].line, 2);
    QVERIFY(rows[0].error.empty());
    QCOMPARE(rows[1].line, 4);
    QVERIFY2(q(rows[1].error).startsWith("Line 4, air: \"9O\""), rows[1].error.c_str());
    QCOMPARE(rows[2].line, 5);
    QCOMPARE(*rows[2].localMinutes, 16 * 60);
}

void TestDayPlan::csvFiles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");      // file refused: a part of the message
    QTest::addColumn<QString>("rowError");   // else the first row's error, or empty

    QTest::newRow("good") << "time,air_f,rh_pct,wind_mph\n15:00,95,50,5\n" << "" << "";
    QTest::newRow("empty") << "" << "empty" << "";
    QTest::newRow("header only") << "time,air_f,rh_pct,wind_mph\n" << "no hours" << "";
    QTest::newRow("no air column") << "time,rh_pct,wind_mph\n15:00,50,5\n"
                                   << "Line 1: the header has no air_f or air_c column" << "";
    QTest::newRow("two air columns") << "time,air_f,air_c,rh_pct,wind_mph\n15:00,95,35,50,5\n"
                                     << "more than one of air_f or air_c" << "";
    QTest::newRow("no wind column") << "time,air_c,dewpoint_c\n15:00,35,20\n" << "no wind_mph" << "";
    QTest::newRow("unclosed quote") << "time,air_f,rh_pct,wind_mph\n\"15:00,95,50,5\n"
                                    << "Line 2: a quoted field is not closed" << "";
    QTest::newRow("text after quote") << "time,air_f,rh_pct,wind_mph\n\"15:00\"x,95,50,5\n"
                                      << "Line 2: text after a closing quote" << "";
    QTest::newRow("bad number") << "time,air_f,rh_pct,wind_mph\n15:00,95,fifty,5\n" << ""
                                << "Line 2, rh_pct: \"fifty\" is not a number";
    QTest::newRow("unit in a number column") << "time,air_f,rh_pct,wind_mph\n15:00,95 F,50,5\n" << ""
                                             << "Line 2, air_f: \"95 F\"";
    QTest::newRow("short row") << "time,air_f,rh_pct,wind_mph\n15:00,95,50\n" << ""
                               << "Line 2: expected 4 fields, found 3";
    QTest::newRow("bad sky item") << "time,air_f,rh_pct,wind_mph,sky\n15:00,95,50,5,Hazy\n" << ""
                                  << "Line 2, sky: \"Hazy\" is not a sky item";
}

void TestDayPlan::csvFiles()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(QString, rowError);
    const CsvForecast f = parseForecastCsv(text.toStdString());
    if (!error.isEmpty()) {
        QVERIFY2(q(f.error).contains(error), f.error.c_str());
        return;
    }
    QVERIFY2(f.error.empty(), f.error.c_str());
    QVERIFY(!f.rows.empty());
    if (rowError.isEmpty())
        QVERIFY2(f.rows.front().error.empty(), f.rows.front().error.c_str());
    else
        QVERIFY2(q(f.rows.front().error).contains(rowError), f.rows.front().error.c_str());
}

void TestDayPlan::csvValues()
{
    // A byte-order mark, CRLF, quoted fields, a quoted line break that keeps
    // line numbers right, columns in any order, an unknown column noted.
    const CsvForecast f = parseForecastCsv("\xEF\xBB\xBF"
                                           "Wind_KMH,time,\"air_c\",dewpoint_f,note,cloud_pct,wind_height_m\r\n"
                                           "18,2026-07-15T14:00-04:00,35,77,\"hot, \"\"humid\"\"\nday\",50,2\r\n"
                                           "0,2026-07-15 16:00,34.5,76,,,\r\n");
    QVERIFY2(f.error.empty(), f.error.c_str());
    QCOMPARE(f.notes.size(), size_t(1));
    QVERIFY(q(f.notes.front()).contains("Column 5 \"note\""));
    QCOMPARE(f.rows.size(), size_t(2));
    const HourReadings &a = f.rows[0];
    QVERIFY2(a.error.empty(), a.error.c_str());
    QCOMPARE(*a.utcMinute, daysFromCivil({2026, 7, 15}) * 1440 + 18 * 60);
    QCOMPARE(*a.airC, 35.0);
    QVERIFY(std::abs(*a.dewPointC - 25.0) < 1e-9);
    QVERIFY(std::abs(*a.windMs - 5.0) < 1e-9);
    QCOMPARE(*a.cloudEighths, 4.0);
    QCOMPARE(*a.windHeightM, 2.0);
    const HourReadings &b = f.rows[1];
    QCOMPARE(b.line, 4);
    QCOMPARE(*b.localMinutes, 16 * 60);
    QCOMPARE(*b.localDate, (CivilDate{2026, 7, 15}));
    QCOMPARE(*b.windHeightM, 10.0);
    QVERIFY(!b.cloudEighths && !b.solarWm2 && b.skyItem.empty());
}

void TestDayPlan::hoursMatchSingleEvaluations()
{
    // A day of forecast hours in UTC: each hour's WBGT in sun and in shade is
    // the field window's for the same readings, and the model's own figure.
    std::vector<HourReadings> rows;
    const std::int64_t day = daysFromCivil({2026, 7, 15}) * 1440;
    for (int h = 0; h < 24; ++h) {
        HourReadings r;
        r.utcMinute = day + (h + 4) * 60;  // local midnight onwards
        r.airC = 24 + 10 * std::sin((h - 9) * 3.14159265 / 12);
        r.relHumidityPct = 80 - 2 * (r.airC.value() - 24);
        r.windMs = 1 + h % 4;
        r.windHeightM = 10;
        r.cloudEighths = (h % 3) * 2.0;
        rows.push_back(r);
    }
    const PlanSettings s = atlanta("Football");
    const DayPlan plan = makeDayPlan(rows, s);
    QCOMPARE(plan.ratedCount, 24);
    for (size_t i = 0; i < rows.size(); ++i) {
        const PlanHour &h = plan.hours[i];
        QVERIFY2(h.rated, h.error.c_str());
        QCOMPARE(h.time, clockText(int(i) * 60));

        FieldWbgtInput in;
        const std::int64_t utc = *rows[i].utcMinute;
        const CivilDate d = civilFromDays(utc / 1440);
        in.year = d.year;
        in.month = d.month;
        in.day = d.day;
        in.utcHours = double(utc % 1440) / 60;
        in.latitude = 33.75;
        in.longitude = -84.39;
        in.airC = *rows[i].airC;
        in.relHumidityPct = *rows[i].relHumidityPct;
        in.windMs = *rows[i].windMs;
        in.cloudEighths = *rows[i].cloudEighths;
        const FieldWbgtResult sun = computeFieldWbgt(in);
        QVERIFY(sun.ok);
        QVERIFY2(h.wbgtSun == oneDecimal(sun.wbgtC * 9 / 5 + 32),
                 qPrintable(QStringLiteral("hour %1: %2 against %3").arg(i).arg(q(h.wbgtSun)).arg(sun.wbgtC * 9 / 5 + 32, 0, 'f', 6)));
        in.solarWm2 = 0.0;
        const FieldWbgtResult shade = computeFieldWbgt(in);
        QCOMPARE(h.wbgtShade, oneDecimal(shade.wbgtC * 9 / 5 + 32));

        // The field window's calculation, given the same hour as its texts.
        FieldFields f;
        const std::string airF = std::to_string(*rows[i].airC * 9 / 5 + 32);
        const std::string rh = std::to_string(*rows[i].relHumidityPct);
        const std::string wind = std::to_string(*rows[i].windMs);
        f.airTemp = airF;
        f.relHumidity = rh;
        f.wind = wind;
        f.windUnit = WindUnit::Ms;
        f.windHeight = "10";
        f.cloudEighths = rows[i].cloudEighths;
        f.latitude = s.latitude;
        f.longitude = s.longitude;
        f.sport = s.sport;
        f.year = in.year;
        f.month = in.month;
        f.day = in.day;
        f.utcHours = double(utc % 1440) / 60;
        const FieldCalc c = calculateField(f);
        QCOMPARE(c.status, CalcStatus::Done);
        QCOMPARE(h.wbgtSun, c.wbgt);
        QCOMPARE(h.hazard, c.hazard);
        QCOMPARE(q(h.page), q(std::string(c.hazardOutcome.documents.back())));
    }
}

// A day of forecast hours whose solar radiation is the mean of the hour
// before each (a worldwide forecast's), in Adelaide on 5 April 2026, the day
// its clocks go back from UTC+10:30 to UTC+9:30 (25 hours, 02:00 twice). Each
// hour's WBGT in sun is the model's single evaluation with the same hour's
// mean at the hour's true moment and the field window's for the same readings;
// none moves by an hour at the change.
void TestDayPlan::hourlyMeanRadiationOverTheClockChange()
{
    // Adelaide's offset in April 2026: UTC+10:30 until 16:30 UTC on 4 April.
    const std::int64_t change = daysFromCivil({2026, 4, 4}) * 1440 + 16 * 60 + 30;
    PlanSettings s;
    s.date = {2026, 4, 5};
    s.latitude = "-34.93";
    s.longitude = "138.60";
    s.sport = "Soccer";
    s.offsetAtUtc = [change](std::int64_t u) { return u < change ? 630 : 570; };
    // The day's hours from 00:00 ACDT (13:30 UTC on 4 April), each with the
    // mean radiation of the hour it ends (W/m²), in the order of the plan.
    const double solar[25] = {0, 0, 0, 0, 0, 0, 0, 0, 6, 150, 355, 530, 660, 740, 760, 720, 620, 470, 280, 75, 0, 0, 0, 0, 0};
    const QStringList times{"00:00", "01:00", "02:00 (UTC+10:30)", "02:00 (UTC+9:30)", "03:00", "04:00", "05:00",
                            "06:00", "07:00", "08:00", "09:00", "10:00", "11:00", "12:00", "13:00", "14:00", "15:00",
                            "16:00", "17:00", "18:00", "19:00", "20:00", "21:00", "22:00", "23:00"};
    std::vector<HourReadings> rows;
    const std::int64_t first = daysFromCivil({2026, 4, 4}) * 1440 + 13 * 60 + 30;
    for (int i = 0; i < 25; ++i) {
        HourReadings r;
        r.utcMinute = first + i * 60;
        r.airC = 17 + 11 * std::max(0.0, std::sin((i - 8) * 3.14159265 / 14));
        r.relHumidityPct = 75 - 2 * (*r.airC - 17);
        r.windMs = 2 + i % 3;
        r.windHeightM = 10;
        r.solarWm2 = solar[i];
        r.solarMeanMinutes = 60;
        r.cloudEighths = 2;  // the radiation decides; the cloud is for hours without one
        r.pressureHpa = 1009;
        rows.push_back(r);
    }
    const ForecastDay day = forecastDay(rows, s);
    QCOMPARE(day.rows.size(), size_t(25));
    const DayPlan plan = makeDayPlan(day.rows, s);
    QCOMPARE(plan.ratedCount, 25);
    int movedByAnHour = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const PlanHour &h = plan.hours[i];
        QCOMPARE(q(h.time), times[qsizetype(i)]);
        const auto evaluation = [&](std::int64_t utc) {
            FieldWbgtInput in;
            const DayMinute at = dayMinute(utc);
            in.year = at.date.year;
            in.month = at.date.month;
            in.day = at.date.day;
            in.utcHours = at.minutes / 60.0;
            in.latitude = -34.93;
            in.longitude = 138.60;
            in.airC = *rows[i].airC;
            in.relHumidityPct = *rows[i].relHumidityPct;
            in.windMs = *rows[i].windMs;
            in.pressureHpa = 1009;
            in.solarWm2 = solar[i];
            in.solarMeanMinutes = 60;
            const FieldWbgtResult r = computeFieldWbgt(in);
            return r.ok ? oneDecimal(r.wbgtC * 9 / 5 + 32) : std::string("no result");
        };
        const std::int64_t utc = *rows[i].utcMinute;
        QVERIFY2(h.wbgtSun == evaluation(utc),
                 qPrintable(QStringLiteral("%1: %2 against %3").arg(times[qsizetype(i)], q(h.wbgtSun), q(evaluation(utc)))));
        if (h.wbgtSun != evaluation(utc - 60) || h.wbgtSun != evaluation(utc + 60))
            ++movedByAnHour;

        // The field window, given the same readings and the same mean.
        FieldFields f;
        const std::string airF = std::to_string(*rows[i].airC * 9 / 5 + 32);
        const std::string rh = std::to_string(*rows[i].relHumidityPct);
        const std::string wind = std::to_string(*rows[i].windMs);
        const std::string radiation = std::to_string(solar[i]);
        f.airTemp = airF;
        f.relHumidity = rh;
        f.wind = wind;
        f.windUnit = WindUnit::Ms;
        f.windHeight = "10";
        f.solar = radiation;
        f.pressure = "1009";
        f.solarMeanMinutes = 60;
        f.latitude = s.latitude;
        f.longitude = s.longitude;
        f.sport = s.sport;
        const DayMinute at = dayMinute(utc);
        f.year = at.date.year;
        f.month = at.date.month;
        f.day = at.date.day;
        f.utcHours = at.minutes / 60.0;
        const FieldCalc c = calculateField(f);
        QCOMPARE(c.status, CalcStatus::Done);
        QCOMPARE(h.wbgtSun, c.wbgt);
    }
    // The check would see an hour's shift: the sunlit hours change with it.
    QVERIFY(movedByAnHour >= 8);
}

// A forecast's pressure replaces the default of 1013.25 hPa: high ground
// (850 hPa, about 1,500 m) cools the wick more.
void TestDayPlan::forecastPressure()
{
    HourReadings r;
    r.utcMinute = daysFromCivil({2026, 7, 15}) * 1440 + 19 * 60;
    r.airC = 35;
    r.relHumidityPct = 40;
    r.windMs = 2;
    r.windHeightM = 10;
    r.solarWm2 = 800;
    r.solarMeanMinutes = 60;
    const PlanSettings s = atlanta();
    const std::string atSeaLevel = makeDayPlan({r}, s).hours[0].wbgtSun;
    r.pressureHpa = 850;
    const std::string high = makeDayPlan({r}, s).hours[0].wbgtSun;
    QVERIFY2(*strictParse(high) < *strictParse(atSeaLevel) - 0.3, (high + " against " + atSeaLevel).c_str());
}

// The day the clocks go forward has 23 hours and the day they go back 25:
// a whole forecast lacks none of them, the repeated hour is shown twice, each
// time with its offset, and a gap is named by the hours that really exist.
void TestDayPlan::daysTheClocksChange_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QList<int>>("skipUtcHours");  // hours after the day's 00:00 UTC left out of the forecast
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QStringList>("firstTimes");  // the table's first four times
    const QStringList spring{"00:00", "01:00", "03:00", "04:00"};
    const QStringList autumn{"00:00", "01:00 (UTC-4)", "01:00 (UTC-5)", "02:00"};
    QTest::newRow("forward, whole") << 3 << 8 << QList<int>{} << 23 << "" << spring;
    QTest::newRow("forward, 03:00 lacking") << 3 << 8 << QList<int>{7} << 22 << "03:00"
                                            << QStringList{"00:00", "01:00", "04:00", "05:00"};
    QTest::newRow("back, whole") << 11 << 1 << QList<int>{} << 25 << "" << autumn;
    QTest::newRow("back, the second 01:00 lacking")
        << 11 << 1 << QList<int>{6} << 24 << "01:00 (UTC-5)" << QStringList{"00:00", "01:00 (UTC-4)", "02:00", "03:00"};
    QTest::newRow("back, both 01:00 lacking") << 11 << 1 << QList<int>{5, 6} << 23 << "01:00 (UTC-4) to 01:00 (UTC-5)"
                                              << QStringList{"00:00", "02:00", "03:00", "04:00"};
    QTest::newRow("an ordinary day") << 7 << 15 << QList<int>{} << 24 << ""
                                     << QStringList{"00:00", "01:00", "02:00", "03:00"};
}

void TestDayPlan::daysTheClocksChange()
{
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QList<int>, skipUtcHours);
    QFETCH(int, rows);
    QFETCH(QString, missing);
    QFETCH(QStringList, firstTimes);
    PlanSettings s = atlanta();
    s.date = {2026, month, day};
    s.offsetAtUtc = newYorkOffset;
    const std::int64_t midnightUtc = daysFromCivil(s.date) * 1440;
    std::vector<std::int64_t> skip;
    for (int h : skipUtcHours)
        skip.push_back(midnightUtc + h * 60);
    // Three days of hours around the day, as a forecast gives them.
    const ForecastDay d = forecastDay(hourlyForecast(midnightUtc - 1440, 3 * 24, skip), s);
    QCOMPARE(int(d.rows.size()), rows);
    QCOMPARE(q(d.missingHours), missing);
    const DayPlan plan = makeDayPlan(d.rows, s);
    QStringList times;
    for (size_t i = 0; i < 4; ++i)
        times << q(plan.hours[i].time);
    QCOMPARE(times, firstTimes);
}

// A file may hold many days: the plan takes its own date's rows, keeps rows
// it cannot read (with their reason), and counts the others.
void TestDayPlan::planDayRowsOfManyDates()
{
    std::vector<HourReadings> rows = hourlyForecast(daysFromCivil({2026, 7, 1}) * 1440, 24 * 60);
    HourReadings undated;
    undated.localMinutes = 600;
    rows.push_back(undated);
    HourReadings broken;
    broken.line = 9;
    broken.error = "Line 9: the air temperature is not a number.";
    rows.push_back(broken);
    HourReadings ownDate;
    ownDate.localMinutes = 720;
    ownDate.localDate = CivilDate{2026, 9, 2};  // after the last hour of the rest
    rows.push_back(ownDate);
    const PlanDayRows day = planDayRows(rows, atlanta());  // 15 July, UTC-4
    QCOMPARE(int(day.rows.size()), 24 + 2);
    QCOMPARE(day.otherDates, 24 * 60 - 24 + 1);
    QCOMPARE(day.first, (CivilDate{2026, 6, 30}));  // 00:00 UTC on 1 July is the evening before, local
    QCOMPARE(day.last, (CivilDate{2026, 9, 2}));
}

void TestDayPlan::localTimesUseTheZone()
{
    // 15:00 local in a zone four hours behind UTC is 19:00 UTC: the sun is
    // where it is at 19:00 UTC, as the field window would put it.
    HourReadings r;
    r.localMinutes = 15 * 60;
    r.airC = 33;
    r.relHumidityPct = 50;
    r.windMs = 2;
    r.windHeightM = 10;
    r.skyItem = "Sunny";
    PlanSettings s = atlanta();
    CivilDate askedDate{};
    int askedMinutes = -1;
    s.offsetAtLocal = [&](CivilDate d, int m) {
        askedDate = d;
        askedMinutes = m;
        return -240;
    };
    const DayPlan plan = makeDayPlan({r}, s);
    QCOMPARE(askedDate, (CivilDate{2026, 7, 15}));
    QCOMPARE(askedMinutes, 900);
    QCOMPARE(plan.hours[0].utcMinute, daysFromCivil({2026, 7, 15}) * 1440 + 19 * 60);

    // A UTC moment is shown at its local time, on its local date.
    HourReadings late = r;
    late.localMinutes.reset();
    late.utcMinute = daysFromCivil({2026, 7, 16}) * 1440 + 2 * 60;  // 22:00 the day before, local
    const DayPlan p2 = makeDayPlan({late}, atlanta());
    QCOMPARE(p2.hours[0].time, std::string("22:00"));
    QCOMPARE(p2.hours[0].localDate, (CivilDate{2026, 7, 15}));
}

void TestDayPlan::badHoursKeepTheirReason()
{
    PasteOptions o;
    const auto rows = parsePastedRows("09:00,85,60,5,Sunny\n"
                                      "10:00,140,60,5,Sunny\n"   // out of range: the field window's message
                                      "11:00,88,60,5\n"          // no sky and no day's sky
                                      "12:00,90,60,5,Sunny\n",
                                      o);
    PlanSettings s = atlanta();
    s.daySkyItem.clear();
    const DayPlan plan = makeDayPlan(rows, s);
    QCOMPARE(plan.hours.size(), size_t(4));
    QCOMPARE(plan.ratedCount, 2);
    QCOMPARE(plan.badCount, 2);
    QVERIFY(plan.hours[0].rated && plan.hours[3].rated);
    QVERIFY2(q(plan.hours[1].error).startsWith("Line 2: Air Temperature must be from 40 to 130"),
             plan.hours[1].error.c_str());
    QVERIFY2(q(plan.hours[2].error).contains("Line 3: no sky for this hour"), plan.hours[2].error.c_str());
    // With a day's sky the same row is rated, and says the sky was the day's.
    s.daySkyItem = "Partly Cloudy";
    const DayPlan again = makeDayPlan(rows, s);
    QVERIFY(again.hours[2].rated);
    QCOMPARE(again.hours[2].sky, std::string("Partly Cloudy (the day's)"));
}

void TestDayPlan::summaryOfADay_data()
{
    QTest::addColumn<QList<double>>("wbgt");  // hours 6, 7, ...; NaN: a missing hour
    QTest::addColumn<bool>("celsius");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("crosses every band")
        << QList<double>{78, 81.9, 82.0, 85.9, 86, 89.9, 90.0, 91, 88, 84, 80}
        << false
        << QStringList{"Rated 11 of 12 hours; the 1 hour in red in the table is left out of these lines.",
                       "Below 82 °F in sun: 06:00-07:59 and 16:00-16:59. Reaches 82 °F at 08:00.",
                       "Below 86 °F in sun: 06:00-09:59 and 15:00-16:59. Reaches 86 °F at 10:00.",
                       "Below 90 °F in sun: 06:00-11:59 and 14:00-16:59. Reaches 90 °F at 12:00."};
    QTest::newRow("a cool day") << QList<double>{70, 75, 79} << false
                                << QStringList{"Rated 3 of 4 hours; the 1 hour in red in the table is left out of "
                                               "these lines.",
                                               "Below 82 °F in sun: every hour rated. No rated hour reaches 82 °F.",
                                               "Below 86 °F in sun: every hour rated. No rated hour reaches 86 °F.",
                                               "Below 90 °F in sun: every hour rated. No rated hour reaches 90 °F."};
    QTest::newRow("hot all day") << QList<double>{91, 92} << false
                                 << QStringList{"Rated 2 of 3 hours; the 1 hour in red in the table is left out of "
                                                "these lines.",
                                                "Below 82 °F in sun: no hour. Reaches 82 °F at 06:00.",
                                                "Below 86 °F in sun: no hour. Reaches 86 °F at 06:00.",
                                                "Below 90 °F in sun: no hour. Reaches 90 °F at 06:00."};
    QTest::newRow("a missing hour breaks a run")
        << QList<double>{80, 80, qQNaN(), 80} << false
        << QStringList{"Rated 3 of 4 hours; the 1 hour in red in the table is left out of these lines.",
                       "Below 82 °F in sun: 06:00-07:59 and 09:00-09:59. No rated hour reaches 82 °F.",
                       "Below 86 °F in sun: 06:00-07:59 and 09:00-09:59. No rated hour reaches 86 °F.",
                       "Below 90 °F in sun: 06:00-07:59 and 09:00-09:59. No rated hour reaches 90 °F."};
    QTest::newRow("celsius") << QList<double>{80, 87} << true
                             << QStringList{"Rated 2 of 3 hours; the 1 hour in red in the table is left out of "
                                            "these lines.",
                                            "Below 27.8 °C in sun: 06:00-06:59. Reaches 27.8 °C at 07:00.",
                                            "Below 30.0 °C in sun: 06:00-06:59. Reaches 30.0 °C at 07:00.",
                                            "Below 32.2 °C in sun: every hour rated. No rated hour reaches 32.2 °C."};
}

void TestDayPlan::summaryOfADay()
{
    QFETCH(QList<double>, wbgt);
    QFETCH(bool, celsius);
    QFETCH(QStringList, lines);
    std::vector<PlanHour> hours;
    for (int i = 0; i < wbgt.size(); ++i)
        if (!std::isnan(wbgt[i]))
            hours.push_back(ratedHour(6 + i, wbgt[i]));
    // A bad hour among them changes nothing but the count of hours rated.
    PlanHour bad;
    bad.error = "Line 9: bad";
    hours.insert(hours.begin() + 1, bad);
    QStringList got;
    for (const std::string &l : summarizePlan(hours, celsius))
        got << q(l);
    QCOMPARE(got, lines);
}

void TestDayPlan::summaryNamesThePagesOwnStops()
{
    // Football stops on the wet bulb and tennis on hot air below a WBGT of
    // 90: the summary must not leave a coach reading only "below 90".
    std::vector<PlanHour> hours;
    for (int h = 12; h < 18; ++h)
        hours.push_back(ratedHour(h, 85));
    hours[2].page = docs::FootballDangerous;
    hours[3].page = docs::FootballDangerous;
    hours[5].page = docs::TennisDangerous;
    const auto lines = summarizePlan(hours, false);
    QCOMPARE(lines.size(), size_t(6));
    QCOMPARE(q(lines[4]), QStringLiteral("Stop also at 14:00-15:59: the wet bulb reaches 81 °F."));
    QCOMPARE(q(lines[5]), QStringLiteral("Start no outdoor play at 17:00-17:59: the air is 95 °F or more."));

    // A humid night: football stops on the wet bulb with the WBGT below 90.
    HourReadings r;
    r.localMinutes = 22 * 60;
    r.airC = (90 - 32) * 5.0 / 9;
    r.relHumidityPct = 85;
    r.windMs = 2;
    r.windHeightM = 10;
    r.skyItem = "Sunny";
    const DayPlan plan = makeDayPlan({r}, atlanta("Football"));
    QVERIFY(plan.hours[0].rated);
    QVERIFY2(plan.hours[0].wbgtSunF < 90, plan.hours[0].wbgtSun.c_str());
    QCOMPARE(q(plan.hours[0].action), QStringLiteral("Stop: no outdoor practice or games"));
    QCOMPARE(q(plan.summary.back()), QStringLiteral("Stop also at 22:00-22:59: the wet bulb reaches 81 °F."));
}

void TestDayPlan::actions_data()
{
    QTest::addColumn<QString>("sport");
    QTest::addColumn<QString>("page");
    QTest::addColumn<double>("wbgt");
    QTest::addColumn<QString>("action");  // the start of it

    namespace d = docs;
    const auto p = [](std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); };
    QTest::newRow("soccer cool") << "Soccer" << p(d::SoccerLow) << 60.0 << "Normal";
    QTest::newRow("soccer 65") << "Soccer" << p(d::SoccerModerate) << 65.0 << "New to the heat: more rest";
    QTest::newRow("soccer 72.1") << "Soccer" << p(d::SoccerModerate) << 72.1
                                 << "New to the heat: more rest, shorter sessions";
    QTest::newRow("soccer 78.1") << "Soccer" << p(d::SoccerHigh) << 78.1
                                 << "New to the heat: more rest, shorter sessions, easier work";
    QTest::newRow("soccer 82.0 still trains") << "Soccer" << p(d::SoccerHigh) << 82.0 << "New to the heat: more rest";
    QTest::newRow("soccer 82.1") << "Soccer" << p(d::SoccerVeryHigh) << 82.1 << "No matches; new to the heat rest";
    QTest::newRow("soccer 86") << "Soccer" << p(d::SoccerVeryHigh) << 86.0
                               << "New to the heat: no outdoor practice; no matches";
    QTest::newRow("soccer 90.0 on the very-high page") << "Soccer" << p(d::SoccerVeryHigh) << 90.0 << "Stop";
    QTest::newRow("tennis 82.0") << "Tennis" << p(d::TennisHighRisk) << 82.0 << "No matches";
    QTest::newRow("tennis hot air") << "Tennis" << p(d::TennisDangerous) << 84.0 << "Air 95 °F or above";
    QTest::newRow("baseball cool") << "Baseball" << p(d::BaseballLow) << 75.0 << "New to the heat: more rest";
    QTest::newRow("baseball 82.0") << "Baseball" << p(d::BaseballHigh) << 82.0 << "No games";
    QTest::newRow("baseball 87") << "Baseball" << p(d::BaseballHigh) << 87.0
                                 << "New to the heat: no outdoor practice; no games; four 4-min breaks";
    QTest::newRow("running amber") << "Distance Running" << p(d::RunningModerate) << 70.0 << "Amber flag";
    QTest::newRow("running red") << "Distance Running" << p(d::RunningHigh) << 75.0 << "Red flag";
    QTest::newRow("running black") << "Distance Running" << p(d::RunningVeryHigh) << 83.0 << "Black flag: no races";
    QTest::newRow("running 89.999 with a psychrometer") << "Distance Running" << p(d::RunningDangerous) << 89.99
                                                        << "Stop";
    QTest::newRow("football level 1") << "Football" << p(d::FootballModerate) << 80.0
                                       << "Up to 3 h, three 3-min breaks each hour";
    QTest::newRow("football level 1 above 82") << "Football" << p(d::FootballModerate) << 82.5
                                               << "Up to 3 h, three 4-min breaks each hour; no games";
    QTest::newRow("football level 3 by the wet bulb") << "Football" << p(d::FootballHigh) << 80.0
                                                      << "45 min work / 15 rest each hour; no games";
    QTest::newRow("football level 3 at 87") << "Football" << p(d::FootballHigh) << 87.0
                                            << "New to the heat: no outdoor practice; 45 min work / 15 rest each "
                                               "hour; 2 h at most; no games";
    QTest::newRow("football level 5 by the wet bulb") << "Football" << p(d::FootballDangerous) << 84.0
                                                      << "Stop: no outdoor practice or games";
}

void TestDayPlan::actions()
{
    QFETCH(QString, sport);
    QFETCH(QString, page);
    QFETCH(double, wbgt);
    QFETCH(QString, action);
    const QString got = q(hourAction(sport.toStdString(), page.toStdString(), wbgt));
    QVERIFY2(got.startsWith(action), qPrintable(got));
}

void TestDayPlan::actionStopsExactlyWhereThePagesStop()
{
    // Through every WBGT the program can show, each sport's hour says stop
    // from 90.0 and never below it (except where the page itself stops: the
    // wet bulb for football, hot air for tennis), and says no outdoor practice
    // for those new to the heat from 86.0.
    for (std::string_view sport : {kFootball, kSoccer, kTennis, kDistanceRunning, kBaseball}) {
        for (int tenths = 600; tenths <= 960; ++tenths) {
            const double w = tenths / 10.0;
            const std::string shown = oneDecimal(w);
            const auto docs = chooseGuidance({WeatherSource::Sling, sport, plainText(wbgtRiskLevel(w)), shown, "85"});
            QVERIFY(!docs.empty());
            const std::string action = hourAction(sport, docs.back(), w);
            const bool stops = action.rfind("Stop", 0) == 0;
            QVERIFY2(stops == (w >= 90), qPrintable(QStringLiteral("%1 at %2: %3")
                                                        .arg(q(std::string(sport)))
                                                        .arg(w)
                                                        .arg(q(action))));
            if (w >= 86 && w < 90)
                QVERIFY2(q(action).startsWith("New to the heat: no outdoor practice"), action.c_str());
        }
    }
}

QTEST_APPLESS_MAIN(TestDayPlan)
#include "tst_dayplan.moc"

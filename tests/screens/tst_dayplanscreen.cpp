// "When Is It Safe Today" used as a coach would: rows pasted, a CSV file, a
// saved forecast and a forecast fetched from a local stand-in for the US
// weather service on 127.0.0.1; then the answer, the table, the picture and
// the printout.

#include "localservice.h"
#include "screentest.h"

#include "screens/dayplan/dayplanscreen.h"
#include "screens/dayplan/dayplot.h"
#include "screens/shell/printing.h"
#include "screens/shell/readmeviewer.h"
#include "screens/shell/ui.h"
#include "screens/policy/policychoice.h"
#include "services/forecast/openmeteoclient.h"
#include "services/forecast/weatherservice.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QProcess>
#include <QSettings>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimeZone>

#include <cmath>

using namespace sunwarden;
using namespace sunwarden::test;

namespace {

constexpr Screen D = Screen::DayPlan;

DayPlanScreen *window()
{
    return qobject_cast<DayPlanScreen *>(reg().window(D));
}

QAbstractItemModel *hours()
{
    auto *t = child<QTableView>(D, "tblHours");
    return t ? t->model() : nullptr;
}

QString cell(int row, int column)
{
    return hours()->index(row, column).data().toString();
}

// A gridpoint forecast in the service's published format: each quantity a
// unit and a list of values valid for ISO 8601 intervals in UTC.
QJsonObject layer(const char *uom, const QList<QPair<QString, QJsonValue>> &values)
{
    QJsonArray list;
    for (const auto &[validTime, value] : values)
        list.append(QJsonObject{{"validTime", validTime}, {"value", value}});
    return QJsonObject{{"uom", QString::fromLatin1(uom)}, {"values", list}};
}

// Atlanta, 15 July 2026: 10:00 UTC (06:00 EDT) to 04:00 UTC (00:00 EDT) the next day.
// The 13:00 UTC wind is null; the first three temperature hours are one interval.
QByteArray gridForecast()
{
    QList<QPair<QString, QJsonValue>> temperature, dewpoint, wind, sky;
    temperature << qMakePair(QStringLiteral("2026-07-15T10:00:00+00:00/PT3H"), QJsonValue(24.0));
    for (int h = 13; h < 29; ++h) {
        const QString t = QDateTime(QDate(2026, 7, 15), QTime(0, 0), Qt::UTC)
                              .addSecs(h * 3600)
                              .toString(Qt::ISODate)
                              .replace(QLatin1String("Z"), QLatin1String("+00:00"));
        temperature << qMakePair(t + QStringLiteral("/PT1H"), QJsonValue(28.0 + (h < 21 ? h - 13 : 28 - h)));
    }
    dewpoint << qMakePair(QStringLiteral("2026-07-15T10:00:00+00:00/PT19H"), QJsonValue(22.0));
    wind << qMakePair(QStringLiteral("2026-07-15T10:00:00+00:00/PT3H"), QJsonValue(9.0))
         << qMakePair(QStringLiteral("2026-07-15T13:00:00+00:00/PT1H"), QJsonValue())
         << qMakePair(QStringLiteral("2026-07-15T14:00:00+00:00/PT15H"), QJsonValue(14.4));
    sky << qMakePair(QStringLiteral("2026-07-15T10:00:00+00:00/P1DT0H"), QJsonValue(50));
    const QJsonObject properties{
        {"updateTime", "2026-07-15T09:12:00+00:00"},
        {"temperature", layer("wmoUnit:degC", temperature)},
        {"dewpoint", layer("wmoUnit:degC", dewpoint)},
        {"windSpeed", layer("wmoUnit:km_h-1", wind)},
        {"skyCover", layer("wmoUnit:percent", sky)},
    };
    return QJsonDocument(QJsonObject{{"type", "Feature"}, {"properties", properties}}).toJson();
}

QByteArray pointAnswer(const QString &gridLink)
{
    return QJsonDocument(QJsonObject{
                             {"properties",
                              QJsonObject{{"forecastGridData", gridLink},
                                          {"timeZone", "America/New_York"},
                                          {"relativeLocation",
                                           QJsonObject{{"properties", QJsonObject{{"city", "Atlanta"}, {"state", "GA"}}}}}}}})
        .toJson();
}

void setPlace(const QString &zone, const QDate &date)
{
    QVERIFY(pick(D, "cboTimeZone", zone));
    child<QDateEdit>(D, "dteDate")->setDate(date);
    QVERIFY(retype(D, "txtLatitude", QStringLiteral("33.75")));
    QVERIFY(retype(D, "txtLongitude", QStringLiteral("-84.39")));
}

// The hand-written worldwide answer for Adelaide, 4 to 6 April 2026, across
// the night the clocks go back (tests/services/data/README.md).
QByteArray serviceData(const char *name)
{
    QFile f(QStringLiteral(SUNWARDEN_TEST_SERVICE_DATA "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The gridpoint forecast of gridForecast() with the service's own WBGT for
// each hour from 14:00 UTC: the °F given for the hour's UTC moment.
QByteArray gridWithServiceWbgt(const QMap<qint64, double> &wbgtFByUtcMinute)
{
    QJsonObject root = QJsonDocument::fromJson(gridForecast()).object();
    QJsonObject properties = root.value(QStringLiteral("properties")).toObject();
    QList<QPair<QString, QJsonValue>> values;
    for (auto it = wbgtFByUtcMinute.begin(); it != wbgtFByUtcMinute.end(); ++it)
        values << qMakePair(QDateTime::fromSecsSinceEpoch(it.key() * 60, Qt::UTC)
                                    .toString(Qt::ISODate)
                                    .replace(QLatin1String("Z"), QLatin1String("+00:00")) +
                                QStringLiteral("/PT1H"),
                            QJsonValue((it.value() - 32) * 5 / 9));
    properties.insert(QStringLiteral("wetBulbGlobeTemperature"), layer("wmoUnit:degC", values));
    root.insert(QStringLiteral("properties"), properties);
    return QJsonDocument(root).toJson();
}

QString pdfText(const QString &path)
{
    // To look at a printout: SUNWARDEN_KEEP_PRINTOUTS names a folder for copies.
    if (const QString keep = qEnvironmentVariable("SUNWARDEN_KEEP_PRINTOUTS"); !keep.isEmpty())
        QFile::copy(path, keep + QStringLiteral("/") + QString::fromLatin1(QTest::currentTestFunction()) +
                              QStringLiteral(".pdf"));
    QProcess text;
    text.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    text.waitForFinished();
    return QString::fromUtf8(text.readAllStandardOutput()).simplified();
}

// An afternoon pasted from a spreadsheet: one line has a typing mistake.
const char *const kAfternoon = "Time\tAir\tRH\tWind\tSky\n"
                               "12:00\t88\t55\t6\tSunny\n"
                               "13:00\t91\t50\t6\tSunny\n"
                               "14:00\t9l\t47\t6\tSunny\n"
                               "15:00\t94\t45\t6\tSunny\n"
                               "16:00\t93\t46\t6\tPartly Cloudy\n"
                               "17:00\t90\t50\t6\tMostly Sunny\n"
                               "19:00\t84\t60\t4\tSunny\n";

}  // namespace

class TestDayPlanScreen : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString pdfPath() const { return dir_.filePath(QStringLiteral("plan.pdf")); }

    void pasteAfternoon()
    {
        setPlace(QStringLiteral("America/New_York"), QDate(2026, 7, 15));
        QVERIFY(pick(D, "cboSport", QStringLiteral("Soccer")));
        QVERIFY(pick(D, "cboTempUnit", QStringLiteral("\u00b0F")));
        QVERIFY(pick(D, "cboWindUnit", QStringLiteral("mph")));
        child<QPlainTextEdit>(D, "txtRows")->setPlainText(QString::fromUtf8(kAfternoon));
        click(D, "cmdPlan");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.filePath(QStringLiteral("settings")));
        setUpScreens();
        setPrintDialogForTesting([this](QPrinter &printer, QWidget *) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdfPath());
            return true;
        });
    }
    void cleanupTestCase() { setPrintDialogForTesting({}); }
    void init()
    {
        closeAllScreens();
        QDir(DayPlanScreen::forecastCacheFolder()).removeRecursively();
        QSettings().remove(QStringLiteral("DayPlan"));
        reg().show(D);
    }
    void cleanup() { closeAllScreens(); }

    void pastedRows()
    {
        pasteAfternoon();
        QCOMPARE(hours()->rowCount(), 7);
        // The good hours rated, the bad one kept in its place, in red, with its reason.
        QCOMPARE(cell(0, 0), QStringLiteral("12:00"));
        QCOMPARE(cell(2, 0), QStringLiteral("14:00"));
        QVERIFY2(cell(2, 8).startsWith(QStringLiteral("Line 4, air: \"9l\"")), qPrintable(cell(2, 8)));
        QCOMPARE(hours()->index(2, 8).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(ui::kDarkRed));
        QVERIFY(cell(2, 5).isEmpty());
        QVERIFY(!cell(3, 5).isEmpty());
        QVERIFY(child<QLabel>(D, "lblNotes")->text().contains(QStringLiteral("1 of 7 hours could not be rated")));
        // The answer first: what it rests on, then one line for each band.
        const QStringList summary = child<QLabel>(D, "lblSummary")->text().split(QLatin1Char('\n'));
        QCOMPARE(summary.size(), 4);
        QCOMPARE(summary[0], QStringLiteral("Rated 6 of 7 hours; the 1 hour in red in the table is left out of these lines."));
        QVERIFY2(summary[1].startsWith(QStringLiteral("Below 82 \u00b0F in sun: ")), qPrintable(summary[1]));
        QVERIFY2(summary[3].startsWith(QStringLiteral("Below 90 \u00b0F in sun: ")), qPrintable(summary[3]));
        // Every rated hour shows the WBGT the plan rated it by, and its hazard in colour.
        const DayPlan &plan = window()->plan();
        for (int r = 0; r < hours()->rowCount(); ++r) {
            if (!plan.hours[size_t(r)].rated)
                continue;
            QCOMPARE(cell(r, 5), QString::fromStdString(plan.hours[size_t(r)].wbgtSun));
            QCOMPARE(cell(r, 8), QString::fromStdString(plan.hours[size_t(r)].action));
            QVERIFY(hours()->index(r, 7).data(Qt::BackgroundRole).value<QBrush>().style() != Qt::NoBrush);
        }
        // Pasted rows are read in the units chosen: switched to °C, 88 is no air temperature.
        QVERIFY(pick(D, "cboTempUnit", QStringLiteral("\u00b0C")));
        QVERIFY2(cell(0, 8).startsWith(QStringLiteral("Line 2: Air Temperature must be from 4 to 54 \u00b0C")),
                 qPrintable(cell(0, 8)));
    }

    // The trainer's paste: most rows unreadable. No verdict, in the summary
    // or for the practice, and each bad row in red with its reason.
    void mostRowsUnreadable()
    {
        setPlace(QStringLiteral("America/New_York"), QDate(2026, 7, 15));
        QVERIFY(pick(D, "cboSport", QStringLiteral("Football")));
        QString rows = QStringLiteral("Time\tAir\tRH\tWind\tSky\n");
        for (int h = 8; h <= 20; ++h)
            rows += QStringLiteral("%1:00\t%2\t50\t6\tSunny\n").arg(h).arg(h == 13 || h == 16 ? "84" : "--");
        child<QPlainTextEdit>(D, "txtRows")->setPlainText(rows);
        child<QTimeEdit>(D, "tmePracticeStart")->setTime(QTime(14, 0));
        QVERIFY(pick(D, "cboPracticeLength", QStringLiteral("3 hours")));
        click(D, "cmdPlan");
        const DayPlan &plan = window()->plan();
        QCOMPARE(int(plan.hours.size()), 13);
        QCOMPARE(plan.ratedCount, 2);
        const QString summary = child<QLabel>(D, "lblSummary")->text();
        QVERIFY2(summary.startsWith(QStringLiteral("No verdict: only 2 of 13 hours could be rated")), qPrintable(summary));
        QVERIFY2(!summary.contains(QStringLiteral("Below ")) && !summary.contains(QStringLiteral("Never")),
                 qPrintable(summary));
        const QString practice = child<QLabel>(D, "lblPractice")->text();
        QVERIFY2(practice.contains(QStringLiteral("no verdict")), qPrintable(practice));
    }

    // Two days pasted without dates: the plan is of the chosen day, and says
    // where the next began and that it is left out; the picture spans one day.
    void twoDaysPastedWithoutDates()
    {
        setPlace(QStringLiteral("America/New_York"), QDate(2026, 7, 15));
        QString rows;
        for (int d = 0; d < 2; ++d)
            for (int h = 0; h < 24; ++h)
                rows += QStringLiteral("%1:00\t%2\t55\t6\tSunny\n").arg(h, 2, 10, QLatin1Char('0')).arg(78 + h % 12);
        child<QPlainTextEdit>(D, "txtRows")->setPlainText(rows);
        click(D, "cmdPlan");
        QCOMPARE(hours()->rowCount(), 24);
        QCOMPARE(cell(23, 0), QStringLiteral("23:00"));
        const QString notes = child<QLabel>(D, "lblNotes")->text();
        QVERIFY2(notes.contains(QStringLiteral("24 row(s) from line 25 on are left out: the time goes back there from "
                                               "23:00 to 00:00")),
                 qPrintable(notes));
        const PlotData &picture = child<DayPlot>(D, "plotDay")->data();
        QCOMPARE(picture.points.size(), size_t(24));
        QVERIFY(picture.points.front().hour >= 0 && picture.points.back().hour < 24);
        // Each hour once in the summary's runs: no time is named twice.
        const QString summary = child<QLabel>(D, "lblSummary")->text();
        QVERIFY2(summary.startsWith(QStringLiteral("Rated 24 of 24 hours.")), qPrintable(summary));
    }

    void nothingToPlan()
    {
        click(D, "cmdPlan");
        QCOMPARE(recorder().messages.size(), 1);
        QVERIFY(recorder().messages.first().startsWith(QStringLiteral("Please type or paste the hours")));
        QCOMPARE(hours()->rowCount(), 0);
        recorder().messages.clear();
        click(D, "cmdPrint");
        QVERIFY(recorder().messages.value(0).startsWith(QStringLiteral("There is no plan to print yet")));
    }

    void csvFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("rows");         // -1: refused
        QTest::addColumn<QString>("message");  // a part of the message when refused
        QTest::newRow("good") << QByteArray("time,air_c,rh_pct,wind_kmh,sky\n"
                                            "2026-07-15T14:00-04:00,33,50,12,Sunny\n"
                                            "15:00,34,48,12,\n")
                              << 2 << QString();
        QTest::newRow("no air column") << QByteArray("time,rh_pct,wind_kmh\n15:00,48,12\n") << -1
                                       << QStringLiteral("\"plan.csv\" cannot be read. Line 1: the header has no "
                                                         "air_f or air_c column.");
        QTest::newRow("not text") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) << -1
                                  << QStringLiteral("\"plan.csv\" cannot be read. Line 1: the header has no time");
    }
    void csvFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, rows);
        QFETCH(QString, message);
        setPlace(QStringLiteral("America/New_York"), QDate(2026, 7, 15));
        QVERIFY(pick(D, "cboSky", QStringLiteral("Mostly Sunny")));
        QFile f(dir_.filePath(QStringLiteral("plan.csv")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const bool opened = window()->openFile(f.fileName());
        QCOMPARE(opened, rows >= 0);
        if (rows < 0) {
            QCOMPARE(recorder().messages.size(), 1);
            QVERIFY2(recorder().messages.first().startsWith(message), qPrintable(recorder().messages.first()));
            return;
        }
        QVERIFY(recorder().messages.isEmpty());
        QCOMPARE(hours()->rowCount(), rows);
        QCOMPARE(cell(0, 0), QStringLiteral("14:00"));
        QCOMPARE(cell(1, 4), QStringLiteral("Mostly Sunny (the day's)"));
        QVERIFY(child<QLabel>(D, "lblSource")->text().contains(QStringLiteral("plan.csv")));
    }

    void missingFile()
    {
        QVERIFY(!window()->openFile(dir_.filePath(QStringLiteral("nowhere.csv"))));
        QVERIFY(recorder().messages.value(0).startsWith(QStringLiteral("Sunwarden could not open \"nowhere.csv\"")));
    }

    void savedForecast()
    {
        setPlace(QStringLiteral("America/New_York"), QDate(2026, 7, 15));
        QFile f(dir_.filePath(QStringLiteral("forecast.json")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(gridForecast());
        f.close();
        QVERIFY(window()->openFile(f.fileName()));
        // 06:00 to 23:00 local on the day; 00:00 on the 16th is another day.
        QCOMPARE(hours()->rowCount(), 18);
        QCOMPARE(cell(0, 0), QStringLiteral("06:00"));
        QCOMPARE(cell(2, 1), QStringLiteral("75.2"));  // the three-hour interval, 24 °C
        QCOMPARE(cell(0, 4), QStringLiteral("50 % cloud"));
        QCOMPARE(cell(0, 3), QStringLiteral("5.6 mph at 10 m"));
        QVERIFY2(cell(3, 8).contains(QStringLiteral("no wind speed")), qPrintable(cell(3, 8)));
        const QString notes = child<QLabel>(D, "lblNotes")->text();
        QVERIFY2(notes.contains(QStringLiteral("no hours for 00:00 to 05:00")), qPrintable(notes));
        QVERIFY2(notes.contains(QStringLiteral("No wind speed for 1 hour(s)")), qPrintable(notes));
        // Updated in July 2026, read later: its age comes first.
        QVERIFY2(notes.startsWith(QStringLiteral("This forecast is ")) &&
                     notes.section(QLatin1Char('\n'), 0, 0).endsWith(QStringLiteral(" old: get a fresh one before you decide.")),
                 qPrintable(notes));
        QVERIFY(child<QLabel>(D, "lblSource")->text().contains(QStringLiteral("Updated by the service 2026-07-15 09:12")));

        // A file's readings keep their own units: switched to °C, the same hours in °C.
        const QString sunF = cell(0, 5);
        QVERIFY(pick(D, "cboTempUnit", QStringLiteral("\u00b0C")));
        QVERIFY(hours()->headerData(5, Qt::Horizontal).toString().contains(QStringLiteral("\u00b0C")));
        QCOMPARE(cell(2, 1), QStringLiteral("24.0"));
        QVERIFY(std::abs(cell(0, 5).toDouble() - (sunF.toDouble() - 32) * 5 / 9) <= 0.06);

        // Another day of the forecast: its hours; a day outside it: a note.
        child<QDateEdit>(D, "dteDate")->setDate(QDate(2026, 7, 16));
        QCOMPARE(hours()->rowCount(), 1);
        QCOMPARE(cell(0, 0), QStringLiteral("00:00"));
        child<QDateEdit>(D, "dteDate")->setDate(QDate(2026, 7, 20));
        QCOMPARE(hours()->rowCount(), 0);
        QVERIFY(child<QLabel>(D, "lblNotes")->text().contains(QStringLiteral("The forecast has no hours on 2026-07-20")));
    }

    void fetchFromTheService()
    {
        LocalService service;
        QVERIFY(service.listen());
        service.answers[QStringLiteral("/points/33.7500,-84.3900")] = {200, pointAnswer(service.base() +
                                                                                          "/gridpoints/FFC/51,87")};
        service.answers[QStringLiteral("/gridpoints/FFC/51,87")] = {200, gridForecast()};
        window()->serviceClient()->setBaseUrl(QUrl(service.base()));
        setPlace(QStringLiteral("UTC"), QDate(2026, 7, 15));
        click(D, "cmdFetch");
        // The window goes on while the forecast comes.
        QVERIFY(!child<QPushButton>(D, "cmdFetch")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(D, "cmdFetch")->isEnabled(), 10000);
        QVERIFY2(recorder().messages.isEmpty(), qPrintable(recorder().messages.join('\n')));
        QCOMPARE(service.paths, (QStringList{"/points/33.7500,-84.3900", "/gridpoints/FFC/51,87"}));
        QVERIFY(service.userAgents.size() == 2 && service.userAgents.first().startsWith(QStringLiteral("Sunwarden/")));
        // The place's zone and name come with it.
        QCOMPARE(child<QComboBox>(D, "cboTimeZone")->currentText(), QStringLiteral("America/New_York"));
        QCOMPARE(child<QLabel>(D, "lblPlaceName")->text(), QStringLiteral("Atlanta, GA"));
        QCOMPARE(hours()->rowCount(), 18);
        QVERIFY(child<QLabel>(D, "lblSource")->text().contains(QStringLiteral("forecast for Atlanta, GA, fetched")));
        const QString firstWbgt = cell(0, 5);

        // Kept: the window opens with it, with no service at all.
        QVERIFY(QFile::exists(DayPlanScreen::forecastCachePath(QStringLiteral("33.75"), QStringLiteral("-84.39"))));
        closeAllScreens();
        reg().show(D);
        window()->serviceClient()->setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:9")));
        child<QDateEdit>(D, "dteDate")->setDate(QDate(2026, 7, 15));
        QCOMPARE(child<QComboBox>(D, "cboTimeZone")->currentText(), QStringLiteral("America/New_York"));
        QCOMPARE(hours()->rowCount(), 18);
        QCOMPARE(cell(0, 5), firstWbgt);
        QVERIFY(child<QLabel>(D, "lblSource")->text().contains(QStringLiteral("fetched")));
    }

    void serviceFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("outside the US") << "404" << "The US weather service has no forecast for this place.";
        QTest::newRow("no server") << "closed" << "Sunwarden could not reach the US weather service";
        QTest::newRow("no answer") << "silent" << "The US weather service did not answer within";
        QTest::newRow("link elsewhere") << "elsewhere" << "points somewhere else (example.com)";
        QTest::newRow("broken grid") << "broken" << "The forecast is not readable JSON";
        QTest::newRow("far too large") << "large" << "far too large for a forecast";
        QTest::newRow("server error") << "500"
                                      << "The US weather service could not give the forecast (Unexpected Problem";
    }
    void serviceFailures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        LocalService service;
        QVERIFY(service.listen());
        const QString point = QStringLiteral("/points/33.7500,-84.3900");
        const QString grid = QStringLiteral("/gridpoints/FFC/51,87");
        service.answers[point] = {200, pointAnswer(service.base() + grid)};
        service.answers[grid] = {200, gridForecast()};
        QString base = service.base();
        if (kind == "404")
            service.answers[point] = {404, R"({"title":"Data Unavailable For Requested Point","status":404})"};
        else if (kind == "closed")
            base = QStringLiteral("http://127.0.0.1:1");
        else if (kind == "silent")
            service.silent = true;
        else if (kind == "elsewhere")
            service.answers[point] = {200, pointAnswer(QStringLiteral("http://example.com/gridpoints/FFC/51,87"))};
        else if (kind == "broken")
            service.answers[grid] = {200, "{\"properties\": "};
        else if (kind == "large")
            service.answers[grid] = {200, QByteArray(17 * 1024 * 1024, ' ')};
        else if (kind == "500")
            service.answers[grid] = {500, R"({"title":"Unexpected Problem","status":500})"};
        window()->serviceClient()->setBaseUrl(QUrl(base));
        // A short limit where the test waits for it; elsewhere one that a slow
        // run (under valgrind) never reaches before the answer it tests.
        window()->serviceClient()->setTimeoutMs(kind == "silent" ? 500 : 20000);
        setPlace(QStringLiteral("America/New_York"), QDate(2026, 7, 15));
        click(D, "cmdFetch");
        QTRY_VERIFY_WITH_TIMEOUT(!recorder().messages.isEmpty(), 30000);
        QVERIFY2(recorder().messages.first().contains(message), qPrintable(recorder().messages.first()));
        QVERIFY(child<QPushButton>(D, "cmdFetch")->isEnabled());
        QVERIFY(!QFile::exists(DayPlanScreen::forecastCachePath(QStringLiteral("33.75"), QStringLiteral("-84.39"))));
        QCOMPARE(hours()->rowCount(), 0);
    }

    void withoutTheNetworkModule()
    {
        // A build or installation without the network module still plans
        // from rows and files, and says why it cannot fetch.
        closeAllScreens();
        QTemporaryDir empty;
        setModuleFolderForTesting(empty.path());
        reg().show(D);
        setPlace(QStringLiteral("America/New_York"), QDate(2026, 7, 15));
        click(D, "cmdFetch");
        setModuleFolderForTesting(QStringLiteral(SUNWARDEN_TEST_MODULE_DIR));
        QCOMPARE(recorder().messages.size(), 1);
        QVERIFY2(recorder().messages.first().startsWith(
                     QStringLiteral("Sunwarden cannot fetch forecasts: the module sunwarden_http could not be loaded")),
                 qPrintable(recorder().messages.first()));
        QVERIFY(child<QPushButton>(D, "cmdFetch")->isEnabled());
    }

    void fetchNeedsCoordinates()
    {
        QVERIFY(retype(D, "txtLatitude", QString()));
        click(D, "cmdFetch");
        QVERIFY(recorder().messages.value(0).startsWith(QStringLiteral("Please Enter Latitude and Longitude")));
    }

    void pictureShowsBandsAndLines()
    {
        pasteAfternoon();
        auto *plot = child<DayPlot>(D, "plotDay");
        QVERIFY(plot);
        window()->resize(1120, 780);
        QCoreApplication::processEvents();
        const QImage image = plot->grab().toImage();
        const PlotGeometry g = plot->geometryNow();
        const double dpr = image.devicePixelRatio();
        const auto at = [&](double x, double y) { return image.pixelColor(int(x * dpr), int(y * dpr)); };
        const auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
                   std::abs(a.blue() - b.blue()) < 40;
        };
        // The band lines, each in its flag colour, across the chart.
        const double x = (g.chart().left() + g.chart().right()) / 2 + 3;
        for (double band : {82.0, 86.0, 90.0})
            QVERIFY2(near(at(x + 40, g.y(band)), bandColour(band)),
                     qPrintable(QStringLiteral("%1: %2").arg(band).arg(at(x + 40, g.y(band)).name())));
        // The tints between them.
        QVERIFY(at(x, g.y(78)).green() > at(x, g.y(78)).red());
        QVERIFY(at(x, g.y(88)).red() > at(x, g.y(88)).green());
        // Each rated hour's WBGT in sun and in shade is marked where it belongs.
        const PlotData &data = plot->data();
        QCOMPARE(data.points.size(), size_t(6));
        for (const PlotPoint &p : data.points) {
            QVERIFY2(near(at(g.x(p.hour), g.y(p.sunF)), kSunLineColour), qPrintable(QString::number(p.hour)));
            QVERIFY2(near(at(g.x(p.hour), g.y(p.shadeF)), kShadeLineColour), qPrintable(QString::number(p.hour)));
        }
        // No "now" on another day; on today's date, a line at the present.
        QVERIFY(!data.nowHour);
        child<QDateEdit>(D, "dteDate")->setDate(QDateTime::currentDateTime().toTimeZone(QTimeZone("America/New_York")).date());
        QVERIFY(plot->data().nowHour);
    }

    // The picture's labels never run into one another, whatever its size and
    // span: the hours below (no black bar of overprinted times), the values at
    // the left, and the "now" above the chart, clear of the legend.
    void pictureLabelsStandApart_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("lastHour");  // of the points, from 00:00
        QTest::addColumn<double>("highestF");
        QTest::addColumn<bool>("celsius");
        for (const QSize size : {QSize(300, 180), QSize(460, 260), QSize(700, 330), QSize(1400, 500)})
            for (const double lastHour : {23.0, 47.0, 71.0, 24.0 * 7})
                for (const bool celsius : {false, true})
                    QTest::addRow("%dx%d, %g h, %s", size.width(), size.height(), lastHour, celsius ? "C" : "F")
                        << size << lastHour << (lastHour > 48 ? 130.0 : 95.0) << celsius;
    }
    void pictureLabelsStandApart()
    {
        QFETCH(QSize, size);
        QFETCH(double, lastHour);
        QFETCH(double, highestF);
        QFETCH(bool, celsius);
        PlotData data;
        data.celsius = celsius;
        for (double h = 0; h <= lastHour; ++h)
            data.points.push_back({h, 70 + (highestF - 70) * std::abs(std::sin(h / 7)), 65, {}});
        DayPlot plot;
        plot.resize(size);
        plot.setData(data);
        const QFontMetricsF fm(plot.font());
        const PlotGeometry g = plot.geometryNow();
        const double labelWidth = fm.horizontalAdvance(QStringLiteral("00:00"));
        const std::vector<double> hours = g.hourTicks(labelWidth);
        QVERIFY(hours.size() >= 2);
        for (size_t i = 1; i < hours.size(); ++i)
            QVERIFY2(g.x(hours[i]) - g.x(hours[i - 1]) >= labelWidth * 1.2,
                     qPrintable(QStringLiteral("%1 and %2").arg(hours[i - 1]).arg(hours[i])));
        const std::vector<double> values = g.valueTicks(celsius);
        QVERIFY(values.size() >= 2);
        for (size_t i = 1; i < values.size(); ++i)
            QVERIFY2(g.y(values[i - 1]) - g.y(values[i]) >= fm.height() * 1.1,
                     qPrintable(QStringLiteral("%1 and %2").arg(values[i - 1]).arg(values[i])));
        const double nowWidth = fm.horizontalAdvance(QStringLiteral("now")) + fm.height();
        for (double now = 0; now <= 24; now += 0.25) {
            const QRectF label = g.nowLabel(now, nowWidth);
            QVERIFY2(!label.intersects(g.legendRow()), qPrintable(QString::number(now)));
            QVERIFY(label.bottom() <= g.chart().top());
            QVERIFY(label.top() >= 0);
        }
    }

    void printsOnOneLandscapePage()
    {
        pasteAfternoon();
        QFile::remove(pdfPath());
        click(D, "cmdPrint");
        QVERIFY(QFile::exists(pdfPath()));
        const QString pdfInfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        const QString pdfToText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        QVERIFY2(!pdfInfo.isEmpty() && !pdfToText.isEmpty(), "poppler-utils is needed to read the printout back");
        QProcess info;
        info.start(pdfInfo, {pdfPath()});
        QVERIFY(info.waitForFinished());
        const QString meta = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(meta.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(meta));
        const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(meta);
        QVERIFY(size.hasMatch());
        QVERIFY2(size.captured(1).toDouble() > size.captured(2).toDouble(), qPrintable(meta));
        QProcess text;
        text.start(pdfToText, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath(), QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        for (const QString &expected :
             {QStringLiteral("When Is It Safe Today"), QStringLiteral("15 July 2026"), QStringLiteral("Soccer"),
              child<QLabel>(D, "lblSummary")->text().section(QLatin1Char('\n'), 0, 0).simplified(),
              QStringLiteral("Line 4, air"), QStringLiteral("Liljegren et al. (2008)"), QStringLiteral("19:00")})
            QVERIFY2(printed.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + printed));
    }

    // Every half hour of a day: too long for one page at a readable size, so
    // the table goes on to a second page, under its heads again.
    void aLongPlanGoesOnOverThePage()
    {
        QString rows = QStringLiteral("Time\tAir\tRH\tWind\tSky\n");
        for (int m = 0; m < 24 * 60; m += 30)
            rows += QStringLiteral("%1:%2\t84\t60\t5\tSunny\n").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10,
                                                                                                   QLatin1Char('0'));
        child<QPlainTextEdit>(D, "txtRows")->setPlainText(rows);
        click(D, "cmdPlan");
        QCOMPARE(hours()->rowCount(), 48);
        QFile::remove(pdfPath());
        click(D, "cmdPrint");
        QProcess info;
        info.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {pdfPath()});
        QVERIFY(info.waitForFinished());
        const QString meta = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(meta.contains(QRegularExpression(QStringLiteral("Pages:\\s+[23]\\n"))), qPrintable(meta));
        QProcess text;
        text.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                   {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath(), QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        for (const QString &expected :
             {QStringLiteral("23:30"), QStringLiteral("(continued)"), QStringLiteral("Page 2 of")})
            QVERIFY2(printed.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + printed));
    }

    // A file may hold a season: the plan takes the chosen date's hours and
    // says how many others there are.
    void aFileOfManyDays()
    {
        setPlace(QStringLiteral("America/New_York"), QDate(2026, 7, 15));
        QByteArray csv("time,air_c,rh_pct,wind_kmh,sky\n");
        for (int day = 1; day <= 31; ++day)
            for (int hour = 10; hour < 18; ++hour)
                csv += QStringLiteral("2026-07-%1T%2:00-04:00,31,50,10,Sunny\n")
                           .arg(day, 2, 10, QLatin1Char('0'))
                           .arg(hour, 2, 10, QLatin1Char('0'))
                           .toLatin1();
        QFile f(dir_.filePath(QStringLiteral("july.csv")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(csv);
        f.close();
        QVERIFY(window()->openFile(f.fileName()));
        QCOMPARE(hours()->rowCount(), 8);
        QCOMPARE(cell(0, 0), QStringLiteral("10:00"));
        QVERIFY2(child<QLabel>(D, "lblNotes")->text().contains(
                     QStringLiteral("240 more hour(s) on 2026-07-01 to 2026-07-31 are not shown")),
                 qPrintable(child<QLabel>(D, "lblNotes")->text()));
        child<QDateEdit>(D, "dteDate")->setDate(QDate(2026, 8, 1));
        QCOMPARE(hours()->rowCount(), 0);
        QVERIFY(child<QLabel>(D, "lblNotes")->text().contains(QStringLiteral("the hours are on 2026-07-01 to 2026-07-31")));
    }

    // Sky words of forecast pages are read as items, and the notes say which.
    void pastedSkyWordsAreNamed()
    {
        setPlace(QStringLiteral("America/New_York"), QDate(2026, 7, 15));
        child<QPlainTextEdit>(D, "txtRows")->setPlainText(QStringLiteral("13:00, 91, 50%, 6, Mostly Clear\n"
                                                                         "14:00, 92, 48%, 6, Partly Sunny\n"
                                                                         "15:00, 92, 48%, 6, Mostly Clear\n"));
        click(D, "cmdPlan");
        QCOMPARE(hours()->rowCount(), 3);
        QCOMPARE(cell(1, 4), QStringLiteral("Partly Cloudy"));
        const QString notes = child<QLabel>(D, "lblNotes")->text();
        QVERIFY2(notes.contains(QStringLiteral("\"Mostly Clear\" as Mostly Sunny (lines 1, 3)")) &&
                     notes.contains(QStringLiteral("\"Partly Sunny\" as Partly Cloudy (line 2)")),
                 qPrintable(notes));
    }

    // In the US both sources, the US service first; elsewhere the worldwide
    // one only. The field window's place's country decides over the boxes.
    void sourcesOffered_data()
    {
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("us");
        QTest::newRow("Atlanta") << "33.75" << "-84.39" << "" << true;
        QTest::newRow("Anchorage") << "61.22" << "-149.90" << "" << true;
        QTest::newRow("Honolulu") << "21.31" << "-157.86" << "" << true;
        QTest::newRow("San Juan") << "18.47" << "-66.11" << "" << true;
        QTest::newRow("Adelaide") << "-34.93" << "138.60" << "" << false;
        QTest::newRow("Madrid") << "40.42" << "-3.70" << "" << false;
        QTest::newRow("Mexico City") << "19.43" << "-99.13" << "" << false;
        QTest::newRow("Toronto, by its country") << "43.65" << "-79.38" << "CA" << false;
        QTest::newRow("Detroit, by its country") << "42.33" << "-83.05" << "US" << true;
    }
    void sourcesOffered()
    {
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(QString, country);
        QFETCH(bool, us);
        closeAllScreens();
        const Screen F = Screen::FieldWbgt;
        QSettings().setValue(QStringLiteral("FieldWBGT/placeCountry"), country);
        QSettings().setValue(QStringLiteral("FieldWBGT/place"), country.isEmpty() ? QString() : QStringLiteral("A town"));
        QSettings().setValue(QStringLiteral("FieldWBGT/latitude"), latitude);
        QSettings().setValue(QStringLiteral("FieldWBGT/longitude"), longitude);
        reg().show(F);
        click(F, "cmdDayPlan");
        auto *sources = child<QComboBox>(D, "cboForecastSource");
        QCOMPARE(text(D, "txtLatitude"), latitude);
        const auto *items = qobject_cast<QStandardItemModel *>(sources->model());
        QCOMPARE(items->item(0)->isEnabled(), us);
        QCOMPARE(sources->currentIndex(), us ? 0 : 1);
        QCOMPARE(sources->currentText(), us ? QStringLiteral("US National Weather Service")
                                            : QStringLiteral("Open-Meteo (worldwide)"));
        QSettings().remove(QStringLiteral("FieldWBGT"));
    }

    // Adelaide on 5 April 2026, the day the clocks go back: 25 hours, in the
    // answer's own zone, the sunshine from the forecast, credited; kept, and
    // shown again with no network.
    void fetchFromOpenMeteo()
    {
        LocalService service;
        QVERIFY(service.listen());
        service.answers[QStringLiteral("/v1/forecast")] = {200, serviceData("openmeteo-adelaide.json")};
        window()->openMeteoClient()->setBaseUrl(QUrl(service.base() + QStringLiteral("/v1/forecast")));
        setPlace(QStringLiteral("UTC"), QDate(2026, 4, 5));
        QVERIFY(retype(D, "txtLatitude", QStringLiteral("-34.93")));
        QVERIFY(retype(D, "txtLongitude", QStringLiteral("138.6")));
        QCOMPARE(child<QComboBox>(D, "cboForecastSource")->currentIndex(), 1);
        click(D, "cmdFetch");
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(D, "cmdFetch")->isEnabled(), 10000);
        QVERIFY2(recorder().messages.isEmpty(), qPrintable(recorder().messages.join('\n')));
        // One request, naming us, for the plan's date in the place's zone and in metric units.
        QCOMPARE(service.paths.size(), 1);
        for (const char *asked : {"timezone=auto", "wind_speed_unit=ms", "start_date=2026-04-04",
                                  "end_date=2026-04-06", "shortwave_radiation", "surface_pressure"})
            QVERIFY2(service.paths.first().contains(QLatin1String(asked)), qPrintable(service.paths.first()));
        QVERIFY(service.userAgents.value(0).startsWith(QStringLiteral("Sunwarden/")));
        QCOMPARE(child<QComboBox>(D, "cboTimeZone")->currentText(), QStringLiteral("Australia/Adelaide"));
        QCOMPARE(hours()->rowCount(), 25);
        QCOMPARE(cell(0, 0), QStringLiteral("00:00"));
        QCOMPARE(cell(24, 0), QStringLiteral("23:00"));
        QVERIFY2(cell(12, 4).endsWith(QStringLiteral("W/m\u00b2")), qPrintable(cell(12, 4)));
        const QString notes = child<QLabel>(D, "lblNotes")->text();
        QCOMPARE(notes.count(QStringLiteral("solar radiation from the forecast")), 1);
        auto *credit = child<QLabel>(D, "lblCredit");
        QVERIFY(credit->isVisible());
        QVERIFY(credit->text().contains(QStringLiteral("href=\"https://open-meteo.com/\"")) &&
                credit->text().contains(QStringLiteral("Weather data by Open-Meteo.com")));
        QVERIFY(child<QLabel>(D, "lblSource")->text().contains(QStringLiteral("Open-Meteo's forecast")));
        const QString noon = cell(12, 5);

        // Printed with its credit.
        QFile::remove(pdfPath());
        click(D, "cmdPrint");
        QVERIFY(pdfText(pdfPath()).contains(QStringLiteral("Weather data by Open-Meteo.com")));

        // Kept for the place, with its source and when it came.
        const QString kept = DayPlanScreen::forecastCachePath(QStringLiteral("-34.93"), QStringLiteral("138.6"));
        QFile f(kept);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonObject envelope = QJsonDocument::fromJson(f.readAll()).object();
        QCOMPARE(envelope.value(QStringLiteral("source")).toString(), QStringLiteral("open-meteo"));
        QVERIFY(QDateTime::fromString(envelope.value(QStringLiteral("fetched")).toString(), Qt::ISODate).isValid());
        closeAllScreens();
        reg().show(D);
        window()->openMeteoClient()->setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:9/v1/forecast")));
        child<QDateEdit>(D, "dteDate")->setDate(QDate(2026, 4, 5));
        QCOMPARE(child<QComboBox>(D, "cboTimeZone")->currentText(), QStringLiteral("Australia/Adelaide"));
        QCOMPARE(hours()->rowCount(), 25);
        QCOMPARE(cell(12, 5), noon);
        QVERIFY(child<QLabel>(D, "lblSource")->text().contains(QStringLiteral("(kept)")));
        QVERIFY(child<QLabel>(D, "lblCredit")->isVisible());
    }

    // Each way a worldwide fetch fails says why, and the plan shown stays.
    void openMeteoFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("date out of range")
            << "400" << "Open-Meteo has no forecast for this request: Parameter 'start_date' is out of allowed range";
        QTest::newRow("service error") << "500" << "Open-Meteo could not give the forecast (Internal failure)";
        QTest::newRow("another place") << "chennai" << "not for the place asked";
        QTest::newRow("not JSON") << "broken" << "not readable JSON";
        QTest::newRow("no server") << "closed" << "Sunwarden could not reach Open-Meteo";
        QTest::newRow("no answer") << "silent" << "Open-Meteo did not answer within";
    }
    void openMeteoFailures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        LocalService service;
        QVERIFY(service.listen());
        const QString path = QStringLiteral("/v1/forecast");
        service.answers[path] = {200, serviceData("openmeteo-adelaide.json")};
        QString base = service.base();
        if (kind == "400")
            service.answers[path] = {400, R"({"error":true,"reason":"Parameter 'start_date' is out of allowed range from 2026-02-01 to 2026-04-20"})"};
        else if (kind == "500")
            service.answers[path] = {500, R"({"error":true,"reason":"Internal failure"})"};
        else if (kind == "chennai")
            service.answers[path] = {200, serviceData("openmeteo-chennai.json")};
        else if (kind == "broken")
            service.answers[path] = {200, "{\"hourly\": "};
        else if (kind == "closed")
            base = QStringLiteral("http://127.0.0.1:1");
        else if (kind == "silent")
            service.silent = true;
        window()->openMeteoClient()->setBaseUrl(QUrl(base + path));
        // Short only where the test waits for it: a slow run (valgrind) still gets the other answers.
        window()->openMeteoClient()->setTimeoutMs(kind == "silent" ? 500 : 20000);
        // A good plan first, from rows.
        pasteAfternoon();
        QVERIFY(retype(D, "txtLatitude", QStringLiteral("-34.93")));
        QVERIFY(retype(D, "txtLongitude", QStringLiteral("138.6")));
        child<QDateEdit>(D, "dteDate")->setDate(QDate(2026, 4, 5));
        QCOMPARE(hours()->rowCount(), 7);
        recorder().messages.clear();
        click(D, "cmdFetch");
        QTRY_VERIFY_WITH_TIMEOUT(!recorder().messages.isEmpty(), 30000);
        QVERIFY2(recorder().messages.first().contains(message), qPrintable(recorder().messages.first()));
        QVERIFY(child<QPushButton>(D, "cmdFetch")->isEnabled());
        QCOMPARE(hours()->rowCount(), 7);
        QVERIFY(child<QLabel>(D, "lblSource")->text().startsWith(QStringLiteral("Hours: the rows above")));
        QVERIFY(!QFile::exists(DayPlanScreen::forecastCachePath(QStringLiteral("-34.93"), QStringLiteral("138.6"))));
    }

    // The service's own WBGT beside ours: a column and a line; the hours more
    // than 2 °F apart marked, and the summary says which is higher where.
    void secondOpinion()
    {
        setPlace(QStringLiteral("America/New_York"), QDate(2026, 7, 15));
        QVERIFY(pick(D, "cboTempUnit", QStringLiteral("\u00b0F")));
        QFile plain(dir_.filePath(QStringLiteral("plain.json")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write(gridForecast());
        plain.close();
        QVERIFY(window()->openFile(plain.fileName()));
        QVERIFY(!hours()->headerData(7, Qt::Horizontal).toString().contains(QStringLiteral("Weather service")));
        // The service 3 °F above ours at 10:00 and 11:00 EDT, 4 °F below at
        // 16:00 and 17:00, and within half a degree at the other hours.
        QMap<qint64, double> service;
        QMap<qint64, int> expected;  // by UTC minute: +1 theirs higher, -1 ours higher, 0 close
        for (const PlanHour &h : window()->plan().hours) {
            if (!h.rated || h.utcMinute % 60 != 0)
                continue;
            const int local = h.localMinutes / 60;
            const int kind = local == 10 || local == 11 ? 1 : local == 16 || local == 17 ? -1 : 0;
            service[h.utcMinute] = h.wbgtSunF + (kind == 1 ? 3.0 : kind == -1 ? -4.0 : -0.5);
            expected[h.utcMinute] = kind;
        }
        QVERIFY(expected.size() >= 10);
        QFile both(dir_.filePath(QStringLiteral("both.json")));
        QVERIFY(both.open(QIODevice::WriteOnly));
        both.write(gridWithServiceWbgt(service));
        both.close();
        QVERIFY(window()->openFile(both.fileName()));
        QCOMPARE(hours()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Weather service WBGT (\u00b0F)"));
        QCOMPARE(hours()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Hazard"));
        const DayPlan &plan = window()->plan();
        for (int r = 0; r < hours()->rowCount(); ++r) {
            const PlanHour &h = plan.hours[size_t(r)];
            if (!expected.contains(h.utcMinute))
                continue;
            const bool flagged = expected[h.utcMinute] != 0;
            const QModelIndex at = hours()->index(r, 7);
            QVERIFY2(at.data().toString().startsWith(QString::number(service[h.utcMinute], 'f', 1)),
                     qPrintable(at.data().toString()));
            QCOMPARE(at.data().toString().contains(QChar(0x26A0)), flagged);
            QCOMPARE(at.data(Qt::ToolTipRole).toString().contains(QStringLiteral("differ by more than 2")), flagged);
            QCOMPARE(h.disagrees, flagged);
            // Ours stays where it was, whole.
            QCOMPARE(cell(r, 5), QString::fromStdString(h.wbgtSun));
        }
        const QString summary = child<QLabel>(D, "lblSummary")->text();
        QVERIFY2(summary.contains(QStringLiteral("the service's is higher at 10:00-11:59; ours is higher at 16:00-17:59")),
                 qPrintable(summary));
        // The picture's second line.
        const PlotData &data = child<DayPlot>(D, "plotDay")->data();
        QVERIFY(std::count_if(data.points.begin(), data.points.end(),
                              [](const PlotPoint &p) { return p.serviceF.has_value(); }) == expected.size());
        // Printed too.
        QFile::remove(pdfPath());
        click(D, "cmdPrint");
        const QString printed = pdfText(pdfPath());
        QVERIFY(printed.contains(QStringLiteral("Weather service")) && printed.contains(QStringLiteral("(differs)")));
    }

    // Under a heat policy the actions are long: each printed row holds its
    // whole action, and a long day still goes on over the page, numbered.
    void printedRowsHoldLongActions()
    {
        PolicyChoice::instance().choose(QStringLiteral("ghsa"));
        QString rows = QStringLiteral("Time\tAir\tRH\tWind\tSky\n");
        for (int m = 6 * 60; m < 22 * 60; m += 30)
            rows += QStringLiteral("%1:%2\t%3\t55\t5\tSunny\n")
                        .arg(m / 60, 2, 10, QLatin1Char('0'))
                        .arg(m % 60, 2, 10, QLatin1Char('0'))
                        .arg(80 + (m / 30) % 6 * 2);
        setPlace(QStringLiteral("America/New_York"), QDate(2026, 7, 15));
        child<QPlainTextEdit>(D, "txtRows")->setPlainText(rows);
        click(D, "cmdPlan");
        QFile::remove(pdfPath());
        click(D, "cmdPrint");
        const QString printed = pdfText(pdfPath());
        const DayPlan plan = window()->plan();
        PolicyChoice::instance().choose({});
        QCOMPARE(plan.hours.size(), size_t(32));
        QVERIFY(std::any_of(plan.hours.begin(), plan.hours.end(), [](const PlanHour &h) { return h.action.size() > 100; }));
        for (const PlanHour &h : plan.hours)
            QVERIFY2(printed.contains(QString::fromStdString(h.action).simplified()), h.action.c_str());
        for (const QString &expected : {QStringLiteral("(continued)"), QStringLiteral("Page 2 of")})
            QVERIFY2(printed.contains(expected), qPrintable(expected));
    }

    void fromTheFieldWindow()
    {
        closeAllScreens();
        const Screen F = Screen::FieldWbgt;
        reg().show(F);
        QVERIFY(pick(F, "cboSport", QStringLiteral("Tennis")));
        QVERIFY(pick(F, "cboTimeZone", QStringLiteral("America/Chicago")));
        QVERIFY(retype(F, "txtLatitude", QStringLiteral("29.76")));
        QVERIFY(retype(F, "txtLongitude", QStringLiteral("-95.37")));
        QVERIFY(pick(F, "cboTempUnit", QStringLiteral("\u00b0C")));
        QVERIFY(pick(F, "cboSky", QStringLiteral("Cloudy")));
        click(F, "cmdDayPlan");
        QVERIFY(isOpen(D));
        QCOMPARE(child<QComboBox>(D, "cboSport")->currentText(), QStringLiteral("Tennis"));
        QCOMPARE(child<QComboBox>(D, "cboTimeZone")->currentText(), QStringLiteral("America/Chicago"));
        QCOMPARE(text(D, "txtLatitude"), QStringLiteral("29.76"));
        QCOMPARE(text(D, "txtLongitude"), QStringLiteral("-95.37"));
        QCOMPARE(child<QComboBox>(D, "cboTempUnit")->currentText(), QStringLiteral("\u00b0C"));
        QCOMPARE(child<QComboBox>(D, "cboSky")->currentText(), QStringLiteral("Cloudy"));
        // Its own document, whose Back returns to it.
        click(D, "cmdReadMe");
        QVERIFY(isOpen(Screen::ReadMeViewer));
        QCOMPARE(firstLine(static_cast<ReadMeViewer *>(reg().window(Screen::ReadMeViewer))->pane()),
                 QStringLiteral("When Is It Safe Today"));
        click(Screen::ReadMeViewer, "cmdBackfromReadme");
        QVERIFY(reg().window(D)->isVisible());

        click(D, "cmdBack");
        QVERIFY(!isOpen(D));
        QVERIFY(reg().window(F)->isVisible());
    }
};

QTEST_MAIN(TestDayPlanScreen)
#include "tst_dayplanscreen.moc"

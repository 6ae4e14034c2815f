// Work shared among cores: every piece runs once, whatever the count and the
// share, a piece's failure reaches the caller, and a day's plan comes out the
// same whether its hours are shared or not.

#include "models/core/sharedwork.h"
#include "models/dayplan/dayplan.h"

#include <QtTest>

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace sunwarden;

class TestSharedWork : public QObject {
    Q_OBJECT
private slots:
    void everyPieceOnce_data();
    void everyPieceOnce();
    void aFailureReachesTheCaller();
    void aPlanIsTheSameSharedOrNot();
};

void TestSharedWork::everyPieceOnce_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("minimumEach");
    QTest::newRow("nothing") << 0 << 4;
    QTest::newRow("one") << 1 << 4;
    QTest::newRow("too few to share") << 7 << 4;
    QTest::newRow("a day") << 24 << 4;
    QTest::newRow("a day, a long one") << 25 << 4;
    QTest::newRow("a season") << 2209 << 4;
    QTest::newRow("no minimum given") << 13 << 0;
}

void TestSharedWork::everyPieceOnce()
{
    QFETCH(int, count);
    QFETCH(int, minimumEach);
    std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
    std::atomic<int> total{0};
    shareWork(size_t(count), size_t(minimumEach), [&](size_t i) {
        ++runs[i];
        ++total;
    });
    QCOMPARE(total.load(), count);
    for (int i = 0; i < count; ++i)
        QVERIFY2(runs[size_t(i)] == 1, qPrintable(QStringLiteral("piece %1 ran %2 times").arg(i).arg(runs[size_t(i)])));
}

void TestSharedWork::aFailureReachesTheCaller()
{
    // The failing piece in the first run of pieces and in the last: on this
    // thread and on another.
    for (size_t failing : {size_t(0), size_t(23)}) {
        std::atomic<int> ran{0};
        bool caught = false;
        try {
            shareWork(24, 4, [&](size_t i) {
                if (i == failing)
                    throw std::runtime_error("no");
                ++ran;
            });
        } catch (const std::runtime_error &) {
            caught = true;
        }
        QVERIFY2(caught, qPrintable(QStringLiteral("piece %1").arg(failing)));
        QVERIFY(ran <= 23);
    }
}

// Rows of a whole day under each sky a row can give: the shared plan's every
// figure and text are the same as those of the hours planned one at a time.
void TestSharedWork::aPlanIsTheSameSharedOrNot()
{
    PlanSettings s;
    s.date = CivilDate{2026, 7, 15};
    s.latitude = "33.75";
    s.longitude = "-84.39";
    s.sport = "Football";
    s.daySkyItem = "Sunny";
    std::vector<HourReadings> day;
    for (int hour = 0; hour < 24; ++hour) {
        HourReadings r;
        r.line = hour + 1;
        r.localMinutes = hour * 60;
        r.airC = 24 + 8 * std::sin((hour - 9) * 3.14159 / 12);
        r.relHumidityPct = 80 - hour;
        r.windMs = 1 + hour % 5;
        if (hour % 4 == 1)
            r.cloudEighths = hour % 8;
        else if (hour % 4 == 2)
            r.solarWm2 = 40.0 * hour;
        else if (hour % 4 == 3)
            r.skyItem = "Partly Cloudy";
        if (hour == 5)
            r.error = "Line 6: the temperature is not a number.";
        if (hour == 7)
            r.localMinutes.reset();
        day.push_back(r);
    }
    const DayPlan shared = makeDayPlan(day, s);
    QCOMPARE(shared.hours.size(), day.size());
    QCOMPARE(shared.ratedCount, 22);
    QCOMPARE(shared.badCount, 2);
    for (size_t i = 0; i < day.size(); ++i) {
        const DayPlan alone = makeDayPlan({day[i]}, s);
        QCOMPARE(alone.hours.size(), size_t(1));
        const PlanHour &a = alone.hours[0];
        const PlanHour &b = shared.hours[i];
        const QString where = QStringLiteral("hour %1").arg(i);
        QVERIFY2(a.rated == b.rated && a.error == b.error, qPrintable(where));
        QVERIFY2(a.wbgtSun == b.wbgtSun && a.wbgtShade == b.wbgtShade && a.wbgtSunF == b.wbgtSunF &&
                     a.wbgtShadeF == b.wbgtShadeF && a.level == b.level && a.hazard == b.hazard &&
                     a.action == b.action && a.sky == b.sky,
                 qPrintable(where));
    }
}

QTEST_APPLESS_MAIN(TestSharedWork)
#include "tst_sharedwork.moc"

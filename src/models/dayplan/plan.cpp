// The plan of a day: each hour rated as the field WBGT window rates it, the
// day's hours of a forecast, the rows of the plan's date, and the clock texts.

#include "models/dayplan/dayplan.h"

#include "models/core/hazard.h"
#include "models/core/numeric.h"
#include "models/core/sharedwork.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace sunwarden {

namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

DayMinute dayMinute(std::int64_t minutesSince1970)
{
    const std::int64_t days = floorDiv(minutesSince1970, 1440);
    return {civilFromDays(days), static_cast<int>(minutesSince1970 - days * 1440)};
}

std::string clockText(int minutes)
{
    minutes = ((minutes % 1440) + 1440) % 1440;
    std::string out = std::to_string(minutes / 60 + 100).substr(1) + ":" + std::to_string(minutes % 60 + 100).substr(1);
    return out;
}

DayPlan makeDayPlan(const std::vector<HourReadings> &rows, const PlanSettings &s)
{
    // First each hour as shown and the readings for the model, in order (the
    // time zone's rules are asked here only); then the model for every hour,
    // the hours shared among the processor's cores; then each hour's rating.
    struct Pending {
        PlanHour hour;
        std::string where;
        std::string sky;  // the sky item the readings name, if they name one
        std::optional<FieldReadings> readings;
        std::optional<FieldCalc> calc;
    };
    std::vector<Pending> pending;
    pending.reserve(rows.size());
    DayPlan plan;
    const auto inUnit = [&](double c) { return s.celsius ? c : celsiusToFahrenheit(c); };
    const auto shownTemperature = [&](double c) { return oneDecimal(inUnit(c)); };
    for (const HourReadings &r : rows) {
        PlanHour h;
        h.line = r.line;
        const std::string where = r.line > 0 ? "Line " + std::to_string(r.line) + ": " : std::string();

        // When.
        bool fromUtc = false;
        if (r.utcMinute) {
            h.utcMinute = *r.utcMinute;
            const DayMinute local = dayMinute(h.utcMinute + (s.offsetAtUtc ? s.offsetAtUtc(h.utcMinute) : 0));
            h.localDate = local.date;
            h.localMinutes = local.minutes;
            h.timeKnown = true;
            fromUtc = true;
        } else if (r.localMinutes) {
            h.localDate = r.localDate.value_or(s.date);
            h.localMinutes = *r.localMinutes;
            const int offset = s.offsetAtLocal ? s.offsetAtLocal(h.localDate, h.localMinutes) : 0;
            h.utcMinute = daysFromCivil(h.localDate) * 1440 + h.localMinutes - offset;
            h.timeKnown = true;
        }
        h.time = fromUtc ? localClockText(h.utcMinute, s.offsetAtUtc)
                 : h.timeKnown ? clockText(h.localMinutes) : std::string();

        // As shown.
        if (r.airC)
            h.air = shownTemperature(*r.airC);
        if (r.relHumidityPct)
            h.humidity = oneDecimal(*r.relHumidityPct) + " %";
        else if (r.dewPointC)
            h.humidity = "dew " + shownTemperature(*r.dewPointC);
        if (r.windMs)
            h.wind = oneDecimal(*r.windMs / metresPerSecond(s.windUnit)) + " " + windUnitText(s.windUnit) + " at " +
                     plainText(roundOneDecimal(r.windHeightM.value_or(10))) + " m";
        std::string sky = r.skyItem;
        if (r.solarWm2)
            h.sky = std::to_string(static_cast<long long>(std::lround(*r.solarWm2))) + " W/m²";
        else if (!sky.empty())
            h.sky = sky;
        else if (r.cloudEighths)
            h.sky = std::to_string(static_cast<int>(std::lround(*r.cloudEighths * 100 / 8))) + " % cloud";
        else if (!s.daySkyItem.empty()) {
            sky = s.daySkyItem;
            h.sky = sky + " (the day's)";
        }

        if (r.serviceWbgtC) {
            h.serviceWbgtF = roundOneDecimal(celsiusToFahrenheit(*r.serviceWbgtC));
            h.serviceWbgt = shownTemperature(*r.serviceWbgtC);
        }

        if (!r.error.empty()) {
            h.error = r.error;
            pending.push_back({std::move(h), where, {}, std::nullopt, std::nullopt});
            continue;
        }

        // The readings in the units the plan shows, the wind in m/s as read: a
        // round trip through another unit could move it across a boundary of
        // the wind profile's stability classes.
        const DayMinute utc = dayMinute(h.utcMinute);
        FieldReadings f;
        if (r.airC)
            f.airTemp = inUnit(*r.airC);
        f.relHumidity = r.relHumidityPct;
        if (!r.relHumidityPct && r.dewPointC)
            f.dewPoint = inUnit(*r.dewPointC);
        f.wind = r.windMs;
        f.windHeight = r.windHeightM.value_or(10);
        // The sky item is pointed at once every hour is in place.
        f.cloudEighths = r.solarWm2 ? std::nullopt : r.cloudEighths;
        f.solar = r.solarWm2;
        f.solarMeanMinutes = r.solarWm2 ? r.solarMeanMinutes : 0;
        f.pressure = r.pressureHpa;
        f.latitude = fieldReading(s.latitude);
        f.longitude = fieldReading(s.longitude);
        f.sport = s.sport;
        f.celsius = s.celsius;
        f.windUnit = WindUnit::Ms;
        f.urban = s.urban;
        f.year = utc.date.year;
        f.month = utc.date.month;
        f.day = utc.date.day;
        f.utcHours = utc.minutes / 60.0;
        f.localMinutes = h.localMinutes;

        const bool skyItem = !(r.solarWm2 || r.cloudEighths);
        if (!h.timeKnown)
            h.error = where + "the row has no time.";
        else if (!(skyItem && !sky.empty()) && !f.cloudEighths && !f.solar)
            h.error = where + "no sky for this hour: pick the day's sky above.";
        const bool calculable = h.error.empty();
        pending.push_back({std::move(h), where, skyItem ? sky : std::string(),
                           calculable ? std::optional<FieldReadings>(f) : std::nullopt, std::nullopt});
    }
    for (Pending &p : pending)
        if (p.readings && !p.sky.empty())
            p.readings->skyItem = p.sky;

    // About 50 microseconds of work an hour: a thread is worth starting for
    // four hours or more.
    shareWork(pending.size(), 4, [&pending](std::size_t i) {
        if (pending[i].readings)
            pending[i].calc = calculateFieldReadings(*pending[i].readings);
    });

    for (Pending &p : pending) {
        PlanHour &h = p.hour;
        if (p.calc) {
            const FieldCalc &c = *p.calc;
            if (c.status != CalcStatus::Done)
                h.error = p.where + std::string(c.message);
            else {
                h.rated = true;
                h.wbgtSun = c.wbgt;
                h.wbgtShade = c.wbgtShade;
                h.wbgtSunF = c.figures.wbgtForGuidanceF;
                h.wbgtShadeF = roundOneDecimal(s.celsius ? celsiusToFahrenheit(c.figures.wbgtShade) : c.figures.wbgtShade);
                h.level = c.figures.level;
                h.hazard = c.hazard;
                h.wbgtLevel = wbgtRiskLevel(h.wbgtSunF);
                if (h.level > h.wbgtLevel)
                    h.raisedTo = c.hazard;
                h.page = c.hazardOutcome.documents.empty() ? std::string()
                                                           : std::string(c.hazardOutcome.documents.back());
                h.action = hourAction(s.sport, h.page, h.wbgtSunF);
                h.disagrees = h.serviceWbgtF && std::abs(*h.serviceWbgtF - h.wbgtSunF) > kSecondOpinionGapF + 1e-9;
            }
        }
        if (h.rated)
            ++plan.ratedCount;
        else
            ++plan.badCount;
        plan.hours.push_back(std::move(h));
    }
    plan.summary = summarizePlan(plan.hours, s.celsius);
    return plan;
}

ForecastDay forecastDay(const std::vector<HourReadings> &forecast, const PlanSettings &s)
{
    ForecastDay day;
    const auto offsetAt = [&s](std::int64_t utcMinute) { return s.offsetAtUtc ? s.offsetAtUtc(utcMinute) : 0; };
    std::vector<std::int64_t> have;  // the UTC hours the forecast has on the day
    bool any = false;
    for (const HourReadings &r : forecast) {
        if (!r.utcMinute)
            continue;
        const DayMinute local = dayMinute(*r.utcMinute + offsetAt(*r.utcMinute));
        if (!any)
            day.first = local.date;
        day.last = local.date;
        any = true;
        if (local.date == s.date) {
            day.rows.push_back(r);
            have.push_back(*r.utcMinute);
        }
    }
    if (day.rows.empty())
        return day;
    // The hours the day really has, from the zone's rules: 23 when the clocks
    // go forward, 25 when they go back. Offsets run from -12 to +14 hours.
    // The hours keep the forecast's own minute past the UTC hour: a forecast
    // made in a zone half an hour off UTC gives its hours at half past.
    const std::int64_t midnight = daysFromCivil(s.date) * 1440;
    const std::int64_t phase = ((have.front() % 60) + 60) % 60;
    std::vector<std::int64_t> missing;  // in UTC, in time order
    for (std::int64_t u = midnight - 15 * 60 + phase; u < midnight + 24 * 60 + 13 * 60; u += 60) {
        const DayMinute local = dayMinute(u + offsetAt(u));
        if (local.date == s.date && std::find(have.begin(), have.end(), u) == have.end())
            missing.push_back(u);
    }
    const auto label = [&](std::int64_t u) { return localClockText(u, offsetAt); };
    for (size_t i = 0; i < missing.size();) {
        size_t e = i;
        while (e + 1 < missing.size() && missing[e + 1] - missing[e] == 60)
            ++e;
        day.missingHours += (day.missingHours.empty() ? "" : ", ") + label(missing[i]) +
                            (e == i ? std::string() : " to " + label(missing[e]));
        i = e + 1;
    }
    return day;
}

PlanDayRows planDayRows(const std::vector<HourReadings> &rows, const PlanSettings &s)
{
    PlanDayRows day;
    // Rows without a date, in the order given, from the plan's date: the
    // next day begins where the clock goes back.
    int daysOn = 0;
    std::optional<int> lastClock;
    for (const HourReadings &r : rows) {
        std::optional<CivilDate> date = r.localDate;
        if (r.utcMinute)
            date = dayMinute(*r.utcMinute + (s.offsetAtUtc ? s.offsetAtUtc(*r.utcMinute) : 0)).date;
        if (r.error.empty() && !date && r.localMinutes) {
            if (lastClock && *r.localMinutes <= *lastClock && daysOn++ == 0) {
                day.pastMidnightLine = r.line;
                day.pastMidnightFrom = clockText(*lastClock);
                day.pastMidnightTo = clockText(*r.localMinutes);
            }
            lastClock = r.localMinutes;
            if (daysOn > 0) {
                ++day.pastMidnight;
                continue;
            }
        }
        if (!r.error.empty() || !date || *date == s.date) {
            day.rows.push_back(r);
            continue;
        }
        const auto days = daysFromCivil(*date);
        if (day.otherDates == 0 || days < daysFromCivil(day.first))
            day.first = *date;
        if (day.otherDates == 0 || days > daysFromCivil(day.last))
            day.last = *date;
        ++day.otherDates;
    }
    return day;
}

std::string utcOffsetText(int minutes)
{
    const int m = std::abs(minutes);
    std::string text = std::string("UTC") + (minutes < 0 ? "-" : "+") + std::to_string(m / 60);
    if (m % 60 != 0) {
        text += m % 60 < 10 ? ":0" : ":";
        text += std::to_string(m % 60);
    }
    return text;
}

std::string localClockText(std::int64_t utcMinute, const std::function<int(std::int64_t)> &offsetAtUtc)
{
    const auto offsetAt = [&offsetAtUtc](std::int64_t u) { return offsetAtUtc ? offsetAtUtc(u) : 0; };
    const int offset = offsetAt(utcMinute);
    const std::int64_t local = utcMinute + offset;
    // Another moment within three hours with the same clock time: the hour
    // the clocks go back over, shown twice; each is marked by its offset.
    bool repeated = false;
    for (int k = -180; k <= 180 && !repeated; k += 15) {
        const std::int64_t other = utcMinute + k;
        repeated = k != 0 && other + offsetAt(other) == local;
    }
    const std::string clock = clockText(dayMinute(local).minutes);
    return repeated ? clock + " (" + utcOffsetText(offset) + ")" : clock;
}

}  // namespace sunwarden

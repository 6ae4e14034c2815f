#pragma once
// The lists the field WBGT window and the day plan share: the sports, the
// units and the heights a wind is measured at.

#include "models/fieldcalculation.h"
#include "models/hazard.h"

#include <string_view>

namespace sunwarden::fieldlists {

inline constexpr std::string_view kSports[] = {kFootball, kSoccer, kTennis, kDistanceRunning, kBaseball};

struct WindUnitItem {
    const char *text;
    WindUnit unit;
};
inline constexpr WindUnitItem kWindUnits[] = {
    {"mph", WindUnit::Mph}, {"km/h", WindUnit::Kmh}, {"m/s", WindUnit::Ms}, {"knots", WindUnit::Knots}};

struct WindHeightItem {
    const char *text;
    const char *metres;
};
inline constexpr WindHeightItem kWindHeights[] = {
    {"10 m (airport or forecast)", "10"},
    {"2 m (hand-held at the field)", "2"},
};

inline constexpr const char *kCelsius = "\u00b0C";
inline constexpr const char *kFahrenheit = "\u00b0F";

}  // namespace sunwarden::fieldlists

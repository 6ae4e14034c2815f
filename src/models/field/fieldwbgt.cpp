#include "models/field/fieldwbgt.h"

#include "models/core/civildate.h"
#include "models/core/vectorstate.h"
#include "models/field/airproperties.h"
#include "models/field/rootfinding.h"
#include "models/field/solarposition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace sunwarden {

namespace field {

namespace {

// The instruments.
constexpr double kWickDiameterM = 0.007;
constexpr double kWickLengthM = 0.0254;
constexpr double kWickEmissivity = 0.95;
constexpr double kWickAlbedo = 0.4;
constexpr double kGlobeDiameterM = 0.0508;
constexpr double kGlobeEmissivity = 0.95;
constexpr double kGlobeAlbedo = 0.05;
// The ground.
constexpr double kSurfaceEmissivity = 0.999;
constexpr double kSurfaceAlbedo = 0.45;

constexpr double kSolarConstant = 1367.0;  // W/m^2
// Below this sun height every ray is counted as diffuse: the direct beam's
// geometry (1 / cos z, tan z) has no meaning at the horizon.
const double kCosZenithDirectLimit = std::cos(89.5 * std::numbers::pi / 180.0);
// Exponent of the heat-mass transfer analogy for the wick.
constexpr double kAnalogyExponent = 0.56;

// How far from the air temperature each balance's bracket reaches (kelvin).
constexpr double kBelowAirK = 60.0;
constexpr double kGlobeAboveAirK = 200.0;
constexpr double kWickAboveAirK = 40.0;

// Daytime stability classes by irradiance band (rows) and wind band (columns).
constexpr std::array<double, 3> kIrradianceBands{925.0, 675.0, 175.0};  // strong, moderate, slight; below: weak
constexpr std::array<double, 4> kWindBands{2.0, 3.0, 5.0, 6.0};
constexpr int A = 0, B = 1, C = 2, D = 3, E = 4;
constexpr std::array<std::array<int, 5>, 4> kDayClasses{{
    {A, A, B, C, C},  // strong
    {A, B, B, C, D},  // moderate
    {B, C, C, D, D},  // slight
    {D, D, D, D, D},  // weak
}};
// At night the published program takes the class from the wind alone (with
// the temperature falling with height, its default): slightly stable below
// 2.5 m/s, neutral from there.
constexpr double kNightNeutralWindMs = 2.5;

constexpr std::array<double, 6> kRuralExponents{0.07, 0.07, 0.10, 0.15, 0.35, 0.55};
constexpr std::array<double, 6> kUrbanExponents{0.15, 0.15, 0.20, 0.25, 0.30, 0.30};

int windBand(double windMs)
{
    int band = 0;
    while (band < int(kWindBands.size()) && windMs >= kWindBands[size_t(band)])
        ++band;
    return band;
}

double fourth(double t)
{
    const double t2 = t * t;
    return t2 * t2;
}

// Long-wave irradiance from half sky and half ground, both at air temperature
// (divided by the Stefan-Boltzmann constant).
double downwellingOverSigma(const Surroundings &s)
{
    const double emissivity = air::atmosphericEmissivity(s.vapourPressureHpa);
    return 0.5 * (emissivity + kSurfaceEmissivity) * fourth(s.airK);
}

// Temperature (K) at which water boils at the pressure: the wet bulbs' brackets end below it.
double boilingK(double pressureHpa)
{
    const double enhancement = 1.0007 + 3.46e-6 * pressureHpa;
    const double l = std::log(pressureHpa / (enhancement * 6.1121));
    return 240.97 * l / (17.502 - l) + air::kZeroCelsius;
}

// The evaporative depression of a wetted surface at tK below the air.
double evaporativeDepression(const Surroundings &s, double tK)
{
    const double filmK = 0.5 * (tK + s.airK);
    const double schmidt =
        air::viscosity(filmK) / (air::density(filmK, s.pressureHpa) * air::diffusivity(filmK, s.pressureHpa));
    const double ew = air::saturationVapourPressure(tK, s.pressureHpa);
    return air::latentHeat(filmK) / air::kSpecificHeat * (air::kMolarMassWater / air::kMolarMassAir)
        * std::pow(air::prandtl() / schmidt, kAnalogyExponent) * (ew - s.vapourPressureHpa) / (s.pressureHpa - ew);
}

bool usable(const Surroundings &s)
{
    for (double v : {s.airK, s.pressureHpa, s.vapourPressureHpa, s.wind2mMs, s.globalWm2, s.directFraction, s.cosZenith})
        if (!std::isfinite(v))
            return false;
    return s.airK > 0 && s.pressureHpa > 0 && s.vapourPressureHpa > 0 && s.wind2mMs > 0 && s.globalWm2 >= 0
        && (s.directFraction == 0 || s.cosZenith > 0);
}

std::optional<double> solveWetBulb(const Surroundings &s, bool withRadiation)
{
    if (!usable(s))
        return std::nullopt;
    const double lo = s.airK - kBelowAirK;
    const double hi = std::min(s.airK + kWickAboveAirK, boilingK(s.pressureHpa) - 1.0);
    const double sigmaEps = air::kStefanBoltzmann * kWickEmissivity;
    const double longWave = downwellingOverSigma(s);
    // Sunlight absorbed per unit wick surface: diffuse on the side and the
    // top, the beam on the side seen at the sun's height, light from the ground.
    double absorbedSolar = 0;
    if (withRadiation && s.globalWm2 > 0) {
        const double ends = 0.25 * kWickDiameterM / kWickLengthM;
        double beam = 0;
        if (s.directFraction > 0) {
            const double tanZenith = std::sqrt(std::max(0.0, 1.0 - s.cosZenith * s.cosZenith)) / s.cosZenith;
            beam = s.directFraction * (tanZenith / std::numbers::pi + ends);
        }
        absorbedSolar = (1.0 - kWickAlbedo) * s.globalWm2
            * ((1.0 - s.directFraction) * (1.0 + ends) + beam + kSurfaceAlbedo);
    }
    auto residual = [&](double tK) {
        double r = tK - s.airK + evaporativeDepression(s, tK);
        if (withRadiation) {
            const double h = air::cylinderConvection(kWickDiameterM, 0.5 * (tK + s.airK), s.pressureHpa, s.wind2mMs);
            const double net = sigmaEps * (longWave - fourth(tK)) + absorbedSolar;
            r -= net / h;
        }
        return r;
    };
    return solveBracketed(residual, lo, hi, kToleranceK);
}

}  // namespace

double clearSkyIrradiance(double cosZenith)
{
    if (!(cosZenith > 0))
        return 0;
    return 1098.0 * cosZenith * std::exp(-0.057 / cosZenith);
}

double cloudFactor(double eighths)
{
    return 1.0 - 0.75 * std::pow(eighths / 8.0, 3.4);
}

double topOfAtmosphereIrradiance(double cosZenith, double earthSunDistanceAu)
{
    if (!(cosZenith > 0))
        return 0;
    return kSolarConstant * cosZenith / (earthSunDistanceAu * earthSunDistanceAu);
}

double directBeamFraction(double globalWm2, double cosZenith, double earthSunDistanceAu)
{
    if (!(cosZenith > kCosZenithDirectLimit) || !(globalWm2 > 0))
        return 0;
    const double s = std::min(globalWm2 / topOfAtmosphereIrradiance(cosZenith, earthSunDistanceAu),
                              kClearestSkyTransmittance);
    return std::clamp(std::exp(3.0 - 1.34 * s - 1.65 / s), 0.0, 0.9);
}

int stabilityClass(bool daytime, double globalWm2, double windMs)
{
    if (!daytime)
        return windMs < kNightNeutralWindMs ? E : D;
    const int w = windBand(windMs);
    size_t band = 0;
    while (band < kIrradianceBands.size() && globalWm2 < kIrradianceBands[band])
        ++band;
    return kDayClasses[band][size_t(w)];
}

double windExponent(int cls, bool urban)
{
    const auto &table = urban ? kUrbanExponents : kRuralExponents;
    return table[size_t(std::clamp(cls, 0, int(table.size()) - 1))];
}

double windAt2m(double windMs, double heightM, int cls, bool urban)
{
    return windMs * std::pow(2.0 / heightM, windExponent(cls, urban));
}

std::optional<double> globeTemperatureK(const Surroundings &s)
{
    if (!usable(s))
        return std::nullopt;
    const double sigmaEps = air::kStefanBoltzmann * kGlobeEmissivity;
    const double longWave = downwellingOverSigma(s);
    // Sunlight absorbed per unit globe surface: a sphere intercepts a quarter
    // of its surface of the beam (hence 1 / (2 cos z) of the horizontal
    // value over the half it is compared with), the sky's diffuse light and
    // the ground's reflection.
    double solarTerm = 0;
    if (s.globalWm2 > 0) {
        const double beam = s.directFraction > 0 ? (1.0 / (2.0 * s.cosZenith) - 1.0) * s.directFraction : 0.0;
        solarTerm = s.globalWm2 / (2.0 * sigmaEps) * (1.0 - kGlobeAlbedo) * (1.0 + beam + kSurfaceAlbedo);
    }
    auto residual = [&](double tK) {
        const double h = air::sphereConvection(kGlobeDiameterM, 0.5 * (tK + s.airK), s.pressureHpa, s.wind2mMs);
        return fourth(tK) - (longWave - h / sigmaEps * (tK - s.airK) + solarTerm);
    };
    return solveBracketed(residual, s.airK - kBelowAirK, s.airK + kGlobeAboveAirK, kToleranceK);
}

std::optional<double> naturalWetBulbK(const Surroundings &s)
{
    return solveWetBulb(s, true);
}

std::optional<double> psychrometricWetBulbK(const Surroundings &s)
{
    return solveWetBulb(s, false);
}

}  // namespace field

double relativeHumidityFromDewPoint(double airC, double dewPointC)
{
    // The enhancement factor cancels in the ratio; any pressure will do.
    constexpr double p = 1013.25;
    return 100.0 * air::saturationVapourPressure(dewPointC + air::kZeroCelsius, p)
        / air::saturationVapourPressure(airC + air::kZeroCelsius, p);
}

namespace {

// The reading at fault, or none when every reading can be used.
std::optional<std::string> inputError(const FieldWbgtInput &in)
{
    auto within = [](double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; };
    if (!isValidCivilDate({in.year, in.month, in.day}))
        return "The date is not a calendar date of the years 1 to 9999.";
    if (!std::isfinite(in.utcHours) || in.utcHours < 0 || in.utcHours >= 24)
        return "The time of day must be from 0 up to, not including, 24 hours.";
    if (!within(in.latitude, -90, 90))
        return "The latitude must be from -90 to 90 degrees.";
    if (!within(in.longitude, -180, 180))
        return "The longitude must be from -180 to 180 degrees.";
    if (!within(in.airC, -40, 60))
        return "The air temperature must be from -40 to 60 degrees C.";
    if (!std::isfinite(in.relHumidityPct) || in.relHumidityPct <= 0 || in.relHumidityPct > 100)
        return "The relative humidity must be above 0 and at most 100 %.";
    if (!within(in.pressureHpa, 500, 1100))
        return "The air pressure must be from 500 to 1100 hPa.";
    if (!within(in.windMs, 0, 100))
        return "The wind speed must be from 0 to 100 m/s.";
    if (!std::isfinite(in.windHeightM) || in.windHeightM <= 0 || in.windHeightM > 1000)
        return "The height of the wind measurement must be above 0 and at most 1000 m.";
    if (in.solarMeanMinutes < 0 || in.solarMeanMinutes > field::kLongestSolarMeanMinutes)
        return "The period of a mean irradiance must be from 0 to 60 minutes.";
    if (in.solarWm2 && !within(*in.solarWm2, 0, 1400))
        return "The solar irradiance must be from 0 to 1400 W/m2.";
    if (!within(in.cloudEighths, 0, 8))
        return "The cloud cover must be from 0 to 8 eighths.";
    return std::nullopt;
}

// Where the sun is taken: the instant given, or the middle of the minutes a
// mean irradiance covers, which may fall on the day before.
struct SunMoment {
    CivilDate date;
    double utcHours = 0;
};
SunMoment sunMoment(const FieldWbgtInput &in)
{
    double hours = in.utcHours - in.solarMeanMinutes / 120.0;
    std::int64_t days = daysFromCivil({in.year, in.month, in.day});
    if (hours < 0) {
        hours += 24;
        --days;
    }
    return {civilFromDays(days), hours};
}

FieldWbgtResult failure(std::string message)
{
    FieldWbgtResult r;
    r.error = std::move(message);
    return r;
}

}  // namespace

FieldWbgtResult computeFieldWbgt(const FieldWbgtInput &in)
{
    // Hundreds of calls of exp, log and pow follow: at their usual cost.
    clearUpperVectorState();
    if (auto error = inputError(in))
        return failure(*error);

    FieldWbgtResult r;
    const SunMoment at = sunMoment(in);
    const SolarPosition sun =
        solarPosition(at.date.year, at.date.month, at.date.day, at.utcHours, in.latitude, in.longitude);
    r.cosZenith = sun.cosZenith;
    r.sunElevationDeg = sun.elevationDeg;
    const bool daytime = sun.cosZenith > 0;
    r.clearSkyWm2 = field::clearSkyIrradiance(sun.cosZenith);

    if (!daytime) {
        r.notices.push_back(FieldNotice::Night);
        r.solarUsedWm2 = 0;
        if (in.solarWm2 && *in.solarWm2 > 0)
            r.notices.push_back(FieldNotice::TypedSolarAtNight);
    } else if (in.solarWm2) {
        const double clearest = field::kClearestSkyTransmittance
            * field::topOfAtmosphereIrradiance(sun.cosZenith, sun.earthSunDistanceAu);
        r.solarUsedWm2 = std::min(*in.solarWm2, clearest);
        if (r.solarUsedWm2 > field::kClearSkyTolerance * r.clearSkyWm2)
            r.solarUsedWm2 = r.clearSkyWm2;
        if (r.solarUsedWm2 < *in.solarWm2)
            r.notices.push_back(FieldNotice::ClearSkyCap);
    } else {
        r.solarUsedWm2 = r.clearSkyWm2 * field::cloudFactor(in.cloudEighths);
    }

    const int cls = field::stabilityClass(daytime, r.solarUsedWm2, in.windMs);
    r.wind2mMs = field::windAt2m(in.windMs, in.windHeightM, cls, in.urban);
    if (r.wind2mMs < field::kWindFloorMs) {
        r.wind2mMs = field::kWindFloorMs;
        r.notices.push_back(FieldNotice::Calm);
    }

    field::Surroundings s;
    s.airK = in.airC + air::kZeroCelsius;
    s.pressureHpa = in.pressureHpa;
    s.vapourPressureHpa = in.relHumidityPct / 100.0 * air::saturationVapourPressure(s.airK, in.pressureHpa);
    s.wind2mMs = r.wind2mMs;
    s.globalWm2 = r.solarUsedWm2;
    s.cosZenith = daytime ? sun.cosZenith : 0.0;
    s.directFraction = field::directBeamFraction(r.solarUsedWm2, s.cosZenith, sun.earthSunDistanceAu);

    const auto globe = field::globeTemperatureK(s);
    if (!globe)
        return failure("The globe's heat balance has no solution for these readings.");
    const auto natural = field::naturalWetBulbK(s);
    if (!natural)
        return failure("The natural wet bulb's heat balance has no solution for these readings.");
    const auto psychro = field::psychrometricWetBulbK(s);
    if (!psychro)
        return failure("The psychrometric wet bulb's heat balance has no solution for these readings.");

    r.globeC = *globe - air::kZeroCelsius;
    r.naturalWetBulbC = *natural - air::kZeroCelsius;
    r.psychroWetBulbC = *psychro - air::kZeroCelsius;
    r.wbgtC = 0.7 * r.naturalWetBulbC + 0.2 * r.globeC + 0.1 * in.airC;

    for (double v : {r.wbgtC, r.naturalWetBulbC, r.globeC, r.psychroWetBulbC, r.cosZenith, r.sunElevationDeg,
                     r.solarUsedWm2, r.clearSkyWm2, r.wind2mMs}) {
        if (!std::isfinite(v))
            return failure("The model gave no finite result for these readings.");
    }
    r.ok = true;
    return r;
}

}  // namespace sunwarden

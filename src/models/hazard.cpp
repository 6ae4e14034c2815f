#include "models/hazard.h"

#include "models/documentnames.h"
#include "models/numeric.h"

namespace sunwarden {

int wbgtRiskLevel(double w)
{
    if (w < 83)
        return 1;
    if (w < 85)
        return 2;
    if (w < 88)
        return 3;
    if (w < 90)
        return 4;
    return 5;
}

int wetBulbHazardLevel(double wb)
{
    if (wb < 75)
        return 1;
    if (wb < 77)
        return 2;
    if (wb < 79)
        return 3;
    if (wb < 81)
        return 4;
    return 5;
}

namespace {

// A field text read as a number for the guidance tests. The program's own
// texts always pass the strict parse; a typed dry bulb that does not is
// stopped before the calculation, so the lenient reading is only a safety net.
double guidanceNumber(std::string_view text)
{
    if (const auto v = strictParse(text))
        return *v;
    return lenientParse(text);
}

}  // namespace

std::vector<std::string_view> chooseGuidance(const GuidanceInputs &in)
{
    namespace d = sunwarden::docs;
    std::vector<std::string_view> loads;
    const std::string_view sport = in.sport;

    if (sport == kFootball) {
        if (in.maxHazard == "5")
            loads.push_back(d::FootballDangerous);
        else if (in.maxHazard == "4")
            loads.push_back(d::FootballVeryHigh);
        else if (in.maxHazard == "3")
            loads.push_back(d::FootballHigh);
        else if (in.maxHazard == "2")
            loads.push_back(d::FootballModeratelyHigh);
        else if (in.maxHazard == "1")
            loads.push_back(d::FootballModerate);
    }

    const double w = guidanceNumber(in.wbgtText);

    if (sport == kSoccer || sport == kDistanceRunning) {
        const bool soccer = sport == kSoccer;
        const double dangerAbove = (!soccer && in.source != WeatherSource::Airport) ? 89.999 : 90;
        if (w > dangerAbove)
            loads.push_back(soccer ? d::SoccerDangerous : d::RunningDangerous);
        else if (w > 82)
            loads.push_back(soccer ? d::SoccerVeryHigh : d::RunningVeryHigh);
        else if (w > 73)
            loads.push_back(soccer ? d::SoccerHigh : d::RunningHigh);
        else if (w > 64.999)
            loads.push_back(soccer ? d::SoccerModerate : d::RunningModerate);
        else if (w < 65)
            loads.push_back(soccer ? d::SoccerLow : d::RunningLow);
    }

    if (sport == kTennis) {
        if (w < 81.999)
            loads.push_back(d::TennisLow);
        if (w > 82) {
            const double db = guidanceNumber(in.dryBulbText);
            if (db > 94.999)
                loads.push_back(d::TennisDangerous);
            if (db < 95)
                loads.push_back(d::TennisHighRisk);
        }
    }

    if (sport == kBaseball) {
        const double db = guidanceNumber(in.dryBulbText);
        if (db > 92.999)
            loads.push_back(d::BaseballHigh);
        if (db < 93)
            loads.push_back(d::BaseballLow);
    }
    return loads;
}

HazardOutcome classifyHazard(WeatherSource source, double wbgtForRisk, double wetBulbForHazard,
                             std::string_view sport, std::string_view wbgtText, std::string_view dryBulbText)
{
    HazardOutcome out;
    const int risk = wbgtRiskLevel(wbgtForRisk);
    const int wbHazard = wetBulbHazardLevel(wetBulbForHazard);
    out.wbgtRisk = plainText(risk);
    out.wbHazard = plainText(wbHazard);
    // The maximum is taken from the two level texts read back.
    const double riskBack = lenientParse(out.wbgtRisk);
    const double wbBack = lenientParse(out.wbHazard);
    out.maxHazard = plainText(riskBack > wbBack ? riskBack : wbBack);
    out.documents = chooseGuidance({source, sport, out.maxHazard, wbgtText, dryBulbText});
    return out;
}

}  // namespace sunwarden

#pragma once
// Finding a place by name in an offline gazetteer (Debian's libgeonames:
// about 24,000 towns with coordinates and IANA time zone). Built without it,
// no place is ever found and coordinates are typed.

#include <string>
#include <string_view>
#include <vector>

namespace sunwarden {

struct Place {
    std::string name, state, country, timeZone;  // UTF-8
    double latitude = 0, longitude = 0;
};

// Whether this build has a gazetteer.
bool gazetteerAvailable();

// The places whose name matches the text, best first, at most maxCount.
// The gazetteer's data is read on the first search, not before.
std::vector<Place> findPlaces(std::string_view text, int maxCount = 20);

// "Atlanta, Georgia, United States"
std::string placeLabel(const Place &place);

}  // namespace sunwarden

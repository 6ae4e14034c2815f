#include "screens/gazetteer.h"

#ifdef SUNWARDEN_HAVE_GEONAMES
#include <geonames.h>
#endif

namespace sunwarden {

bool gazetteerAvailable()
{
#ifdef SUNWARDEN_HAVE_GEONAMES
    return true;
#else
    return false;
#endif
}

std::vector<Place> findPlaces(std::string_view text, int maxCount)
{
    std::vector<Place> places;
#ifdef SUNWARDEN_HAVE_GEONAMES
    const std::string query(text);
    if (query.empty() || maxCount <= 0)
        return places;
    guint length = 0;
    gint *indices = geonames_query_cities_sync(query.c_str(), GEONAMES_QUERY_DEFAULT, &length, nullptr, nullptr);
    if (!indices)
        return places;
    const auto text_of = [](const gchar *s) { return s ? std::string(s) : std::string(); };
    for (guint i = 0; i < length && int(places.size()) < maxCount; ++i) {
        GeonamesCity *city = geonames_get_city(indices[i]);
        if (!city)
            continue;
        places.push_back(Place{text_of(geonames_city_get_name(city)), text_of(geonames_city_get_state(city)),
                               text_of(geonames_city_get_country(city)), text_of(geonames_city_get_timezone(city)),
                               geonames_city_get_latitude(city), geonames_city_get_longitude(city)});
        geonames_city_free(city);
    }
    g_free(indices);
#else
    (void)text;
    (void)maxCount;
#endif
    return places;
}

std::string placeLabel(const Place &place)
{
    std::string label = place.name;
    for (const std::string *part : {&place.state, &place.country})
        if (!part->empty() && *part != place.name)
            label += ", " + *part;
    return label;
}

}  // namespace sunwarden

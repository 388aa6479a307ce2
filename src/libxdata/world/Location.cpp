/*
 * Computes great-circle distances with the haversine formula on a spherical Earth. Location
 * prepares both ends and hands over to PreparedLocation, so both ways share one calculation.
 */
#include "libxdata/world/Location.h"

#include <algorithm>
#include <cmath>

namespace xdata {
namespace {

constexpr double EARTH_RADIUS_METRES = 6371000;

double toRadians(double degrees) {
    return degrees * M_PI / 180;
}

double haversine(double angle) {
    const double sine = std::sin(angle / 2);
    return sine * sine;
}

} // namespace

bool Location::isValid() const {
    return !std::isnan(latitude) && !std::isnan(longitude);
}

double Location::distanceTo(const Location& other) const {
    return PreparedLocation(*this).distanceTo(PreparedLocation(other));
}

// The cosine takes the member latitude, already in radians, so that member must stay declared
// before cosLatitude.
PreparedLocation::PreparedLocation(const Location& location)
    : latitude(toRadians(location.latitude)), longitude(toRadians(location.longitude)),
      cosLatitude(std::cos(latitude)) {}

double PreparedLocation::distanceTo(const PreparedLocation& other) const {
    const double deltaLon = other.longitude - longitude;
    const double term = haversine(other.latitude - latitude) + cosLatitude * other.cosLatitude * haversine(deltaLon);

    // Rounding can push the term past 1 for antipodes, which would make the root NaN.
    const double a = std::clamp(term, 0.0, 1.0);
    // For antipodes a is 1, so atan2(1, 0) gives half of pi and the distance is pi times the
    // radius, about 20015 km.
    return 2 * EARTH_RADIUS_METRES * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

} // namespace xdata

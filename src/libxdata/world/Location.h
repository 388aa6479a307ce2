// A geographic position in degrees, north and east positive.
#pragma once

#include <limits>

namespace xdata {

inline constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

struct Location {
    double latitude = NOT_A_NUMBER;
    double longitude = NOT_A_NUMBER;

    Location() = default;
    Location(double latitude, double longitude) : latitude(latitude), longitude(longitude) {}

    bool isValid() const;

    // Great-circle distance in metres; NaN when either location is invalid.
    double distanceTo(const Location& other) const;
};

// A location prepared for many distances: its angles in radians and the cosine of its latitude. The distance
// between two of these is that of their locations, to the last bit.
struct PreparedLocation {
    double latitude;
    double longitude;
    double cosLatitude;

    explicit PreparedLocation(const Location& location);

    double distanceTo(const PreparedLocation& other) const;
};

} // namespace xdata

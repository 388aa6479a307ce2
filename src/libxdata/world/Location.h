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

} // namespace xdata

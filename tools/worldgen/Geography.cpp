/*
 * Does the flat geometry of the generated world: it moves points, draws them within an area and
 * assigns them to regions and areas.
 */
#include "worldgen/Geography.h"

#include <cmath>
#include <stdexcept>

namespace worldgen {
namespace {

constexpr double RADIANS_PER_DEGREE = M_PI / 180;
constexpr double METRES_PER_DEGREE = 111195;
constexpr double REGION_WIDTH_DEGREES = 5;

} // namespace

Point Point::moved(double heading, double metres) const {
    const double degrees = metres / METRES_PER_DEGREE;
    const double angle = heading * RADIANS_PER_DEGREE;
    // Meridians converge towards the poles, so the same distance spans more longitude there: at
    // latitude 60, 111195 metres east are 2 degrees.
    return {latitude + degrees * std::cos(angle),
            longitude + degrees * std::sin(angle) / std::cos(latitude * RADIANS_PER_DEGREE)};
}

bool Area::contains(const Point& point) const {
    return point.latitude >= south && point.latitude <= north && point.longitude >= west && point.longitude <= east;
}

Point Area::randomPoint(Random& random) const {
    return {random.real(south, north), random.real(west, east)};
}

std::string Area::regionAt(const Point& point) const {
    // Longitude -100 in the United States is 25 degrees from the western edge, so band 5 and
    // region KF. The absolute value keeps the letter valid for a point just west of the box.
    const int band = static_cast<int>(std::abs(point.longitude - west) / REGION_WIDTH_DEGREES);
    return {icaoPrefix, static_cast<char>('A' + band % 26)};
}

size_t areaIndexAt(const Point& point) {
    for (size_t i = 0; i < AREAS.size(); ++i) {
        if (AREAS[i].contains(point)) {
            return i;
        }
    }
    throw std::logic_error("Point outside of every area");
}

} // namespace worldgen

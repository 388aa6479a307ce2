/*
 * Moves a small fleet along curved paths, one step per query, with climb rates that turn around at
 * two elevation limits.
 */
#include "environment/SimulatedTraffic.h"

#include <cmath>

namespace orvix {
namespace {

constexpr double PI = 3.14159265;
constexpr double LOWEST_ELEVATION = 30;
constexpr double HIGHEST_ELEVATION = 5000;

} // namespace

SimulatedTraffic::SimulatedTraffic()
    : fleet{{
          {{10.7017287, 53.8019434, 400, 70}, 0, 0.7, 2},
          {{10.69, 53.81, 400, 230}, 0.00007, 0.4, 3},
          {{10.7, 53.79, 200, 2}, 0.00004, -0.2, 5},
          {{10.74, 53.82, 5000, 100}, 0.00013, 0.3, -8},
      }} {}

Location SimulatedTraffic::nextLocation(unsigned int index) {
    // Looked up before anything moves, so a bad index changes nothing; the reference sees the step
    // made below.
    const Aircraft& requested = fleet.at(index);
    if (started) {
        for (Aircraft& aircraft : fleet) {
            aircraft.advance();
        }
    }
    started = true;
    return requested.location;
}

void SimulatedTraffic::Aircraft::advance() {
    const double course = location.heading * PI / 180;
    // Heading 0 is north and 90 is east, hence sine for longitude and cosine for latitude.
    location.longitude += speed * std::sin(course);
    location.latitude += speed * std::cos(course);

    location.heading += turnRate;
    if (location.heading < 0) {
        location.heading += 360;
    }
    if (location.heading >= 360) {
        location.heading -= 360;
    }

    location.elevation += climbRate;
    // The sign is set, not flipped, so an aircraft still outside the limit keeps heading back.
    if (location.elevation < LOWEST_ELEVATION) {
        climbRate = std::abs(climbRate);
    } else if (location.elevation > HIGHEST_ELEVATION) {
        climbRate = -std::abs(climbRate);
    }
}

} // namespace orvix

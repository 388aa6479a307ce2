// Four aircraft over Lübeck that stand in for the simulator's traffic.
#pragma once

#include "platform/Location.h"

#include <array>

namespace orvix {

class SimulatedTraffic {
public:
    static constexpr int AIRCRAFT_COUNT = 4;

    SimulatedTraffic();

    // Every call but the first moves all aircraft one step on. Throws std::out_of_range for an unknown index.
    Location nextLocation(unsigned int index);

private:
    // Rates are per step: speed and turn in degrees, climb in the unit of the elevation.
    struct Aircraft {
        Location location;
        double speed;
        double turnRate;
        double climbRate;

        void advance();
    };

    std::array<Aircraft, AIRCRAFT_COUNT> fleet;
    bool started = false;
};

} // namespace orvix

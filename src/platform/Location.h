// One aircraft's position as the host reports it. In lists, index 0 is the user's aircraft.
#pragma once

namespace orvix {

struct Location {
    double longitude = 0; // degrees east
    double latitude = 0;  // degrees north
    double elevation = 0; // metres
    double heading = 0;   // degrees clockwise from true north
};

} // namespace orvix

// The airports of the generated world: what the airport, fix, navaid and procedure files must agree on.
#pragma once

#include "worldgen/Geography.h"
#include "worldgen/Idents.h"

#include <array>
#include <string>
#include <vector>

namespace worldgen {

struct RunwayEnd {
    std::string name;
    Point position;
    double heading = 0;
    std::string localizer; // its ident; empty without one

    // Terminal fixes, only at airports with procedures.
    Waypoint intermediateFix, finalFix, climbFix;
};

using Runway = std::array<RunwayEnd, 2>;

struct Airport {
    // Local airports have approaches; regional airports and hubs have departures and arrivals as well.
    enum class Kind { HELIPORT, SEAPLANE_BASE, AIRSTRIP, LOCAL, REGIONAL, HUB };

    Kind kind = Kind::AIRSTRIP;
    std::string id, name, country, region;
    Point position;
    int elevation = 0;
    std::vector<Runway> runways;
    std::vector<Waypoint> gates; // terminal fixes around the airport, clockwise from the north
    uint64_t seed = 0;           // for the details that only one file shows

    bool hasProcedures() const { return kind >= Kind::LOCAL; }
    bool hasAirlineService() const { return kind >= Kind::REGIONAL; }
    std::vector<const RunwayEnd*> runwayEnds() const;
};

// Whatever the count, the result begins with some well-known hubs (EDDH, EGLL, KJFK, YSSY, NZAA, ...).
std::vector<Airport> planAirports(int count, Random& random, Idents& idents);

} // namespace worldgen

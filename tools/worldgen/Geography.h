// The land masses of the generated world and the little geometry needed to place things on them.
#pragma once

#include "worldgen/Random.h"

#include <array>
#include <string>

namespace worldgen {

struct Point {
    double latitude = 0;
    double longitude = 0;

    // A flat-earth step, good enough within a terminal area.
    Point moved(double heading, double metres) const;
};

// A named point: a fix or the site of a navaid.
struct Waypoint {
    // The values are the point types of the airway file.
    enum class Kind { NDB = 2, VOR = 3, FIX = 11 };

    std::string ident;
    std::string region;
    Point position;
    Kind kind = Kind::FIX;
};

// A land mass, simplified to a box.
struct Area {
    const char* country;
    char icaoPrefix;
    double south, north, west, east;
    double share; // of the world's airports and waypoints

    bool contains(const Point& point) const;
    Point randomPoint(Random& random) const;
    std::string regionAt(const Point& point) const;
};

// No airway leads to New Zealand, which gives route searches an unreachable destination.
inline constexpr std::array<Area, 7> AREAS{{
    {"United States", 'K', 25, 55, -125, -70, 0.32},
    {"Europe", 'E', 36, 62, -10, 35, 0.24},
    {"Asia", 'Z', 0, 55, 45, 142, 0.20},
    {"Africa", 'F', -35, 32, -15, 42, 0.07},
    {"South America", 'S', -45, 10, -78, -40, 0.10},
    {"Australia", 'Y', -38, -12, 114, 154, 0.05},
    {"New Zealand", 'N', -47, -35, 166, 178, 0.02},
}};

// The index in AREAS of the area around a point; throws for a point at sea.
size_t areaIndexAt(const Point& point);

} // namespace worldgen

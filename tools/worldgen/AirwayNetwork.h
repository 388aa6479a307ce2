// The airways: an irregular lattice over each area, joined to its neighbours by oceanic tracks.
// On either level, every waypoint of a lattice can be reached from every other.
#pragma once

#include "worldgen/Geography.h"
#include "worldgen/Idents.h"

#include <string>
#include <vector>

namespace worldgen {

// A displacement in a lattice, in rows to the north and columns to the east.
struct Step {
    int rows = 0;
    int columns = 0;
};

class AirwayNetwork {
public:
    // The values are those of the airway file.
    enum class Level { LOWER = 1, UPPER = 2 };
    enum class Direction : char { BOTH = 'N', FORWARD = 'F', BACKWARD = 'B' };

    struct Segment {
        size_t from, to; // indices of waypoints
        Level level;
        Direction direction;
        std::string names; // of all airways that share the segment, joined by "-"
    };

    // Lays about the given number of segments.
    AirwayNetwork(int segmentCount, Random& random, Idents& idents);

    const std::vector<Waypoint>& getWaypoints() const { return waypoints; }
    const std::vector<Segment>& getSegments() const { return segments; }

    // The lattice waypoint that lies a step away from the one closest to a point on land.
    const Waypoint& waypointNear(const Point& point, Step step) const { return waypoints[indexNear(point, step)]; }

private:
    struct Lattice {
        size_t firstWaypoint;
        int rows, columns;

        bool contains(int row, int column) const;
        size_t indexAt(int row, int column) const;
    };

    void addLattice(const Area& area, double waypointCount);
    void addAirways(const Lattice& lattice, Level level);
    void addParallels(const Lattice& lattice, Level level, Step step, int spacing);
    void addTrack(const Point& from, const Point& to);
    void addPath(const std::vector<size_t>& path, Level level, Direction direction);
    std::string inventAirwayName(Level level);
    size_t indexNear(const Point& point, Step step) const;

    Random& random;
    Idents& idents;
    std::vector<Lattice> lattices; // in the order of AREAS
    std::vector<Waypoint> waypoints;
    std::vector<Segment> segments;
};

} // namespace worldgen

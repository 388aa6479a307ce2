/*
 * Builds airways over the whole world. Each area gets a lattice of slightly scattered waypoints,
 * and straight lines through it become airways at the lower and upper level; ocean tracks then
 * link points in different places. All waypoints lie in one vector and segments refer to them by
 * index, so waypoints may only be appended. Lattices are kept in the order of AREAS, which
 * indexNear relies on, and must all exist before the first track is added.
 */
#include "worldgen/AirwayNetwork.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace worldgen {
namespace {

// Rows are counted from the south and columns from the west, so a positive step leads north or
// east.
constexpr Step NORTH{1, 0};
constexpr Step EAST{0, 1};
constexpr Step NORTH_EAST{1, 1};
constexpr Step NORTH_WEST{1, -1};

constexpr int CROSSING_SPACING = 4;
constexpr int DIAGONAL_SPACING = 8;
// For two levels, a waypoint starts one segment on the dense parallels, a quarter on the crossing
// ones and an eighth on each diagonal: 2 * 1.5 = 3. Lines end at the lattice's edges, so the real
// number is somewhat lower.
constexpr double SEGMENTS_PER_WAYPOINT = 2 * (1 + 1.0 / CROSSING_SPACING + 2.0 / DIAGONAL_SPACING);

constexpr int MIN_LATTICE_SIDE = 3;
// Below 0.5, so a waypoint stays inside its own cell, between 0.15 and 0.85 of its width and
// height.
constexpr double JITTER_CELLS = 0.35;
constexpr double SHARED_SEGMENT_SHARE = 0.08;
constexpr size_t SEGMENTS_PER_AIRWAY = 14;

struct KindShare {
    Waypoint::Kind kind;
    double share;
};
constexpr KindShare WAYPOINT_MIX[] = {
    {Waypoint::Kind::FIX, 0.85}, {Waypoint::Kind::VOR, 0.11}, {Waypoint::Kind::NDB, 0.04}};

// Each crossing is a bundle of parallel tracks, one degree apart. A longitude beyond 180 crosses the antimeridian.
constexpr std::pair<Point, Point> OCEAN_CROSSINGS[] = {
    {{44, -71}, {50, -9}},  {{46, 34}, {46, 46}},   {{37, 10}, {27, 10}},  {{26, -81}, {5, -75}},
    {{1, 110}, {-17, 125}}, {{38, 141}, {44, 236}}, {{-8, -41}, {8, -14}}, {{15, 41}, {18, 46}},
};
constexpr int TRACKS_PER_CROSSING = 5;
// Measured in plain degrees of latitude and longitude, not as a distance over ground.
constexpr double TRACK_LEG_DEGREES = 5;

// Brings a longitude back to the range from -180 to 180: 236 becomes -124.
Point wrapped(const Point& point) {
    return {point.latitude, std::remainder(point.longitude, 360)};
}

} // namespace

bool AirwayNetwork::Lattice::contains(int row, int column) const {
    return row >= 0 && row < rows && column >= 0 && column < columns;
}

// Waypoints are stored row by row: with 5 columns and a first index of 100, row 2 and column 3
// give 113. Cells outside the lattice are clamped to its edge, so the result is always one of its
// waypoints.
size_t AirwayNetwork::Lattice::indexAt(int row, int column) const {
    return firstWaypoint + std::clamp(row, 0, rows - 1) * columns + std::clamp(column, 0, columns - 1);
}

AirwayNetwork::AirwayNetwork(int segmentCount, Random& random, Idents& idents) : random(random), idents(idents) {
    for (const Area& area : AREAS) {
        addLattice(area, area.share * segmentCount / SEGMENTS_PER_WAYPOINT);
        addAirways(lattices.back(), Level::LOWER);
        addAirways(lattices.back(), Level::UPPER);
    }
    for (const auto& [from, to] : OCEAN_CROSSINGS) {
        for (int track = 0; track < TRACKS_PER_CROSSING; ++track) {
            addTrack({from.latitude + track, from.longitude}, {to.latitude + track, to.longitude});
        }
    }
}

void AirwayNetwork::addLattice(const Area& area, double waypointCount) {
    const double height = area.north - area.south;
    const double width = area.east - area.west;
    // Chosen so that cells are about as high as they are wide in degrees: 100 waypoints over 40 by
    // 160 degrees give 5 rows and 20 columns. Small areas still get 3 by 3.
    const int rows = std::max<int>(MIN_LATTICE_SIDE, std::lround(std::sqrt(waypointCount * height / width)));
    const int columns = std::max<int>(MIN_LATTICE_SIDE, std::lround(waypointCount / rows));
    // Stored before the loop adds waypoints, so that the size is the index of this lattice's first
    // one.
    lattices.push_back({waypoints.size(), rows, columns});

    auto nearCentre = [this](int cell) { return cell + 0.5 + random.real(-JITTER_CELLS, JITTER_CELLS); };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Point position{area.south + nearCentre(row) * height / rows,
                                 area.west + nearCentre(column) * width / columns};
            const Waypoint::Kind kind = random.pickByShare(WAYPOINT_MIX).kind;
            waypoints.push_back(idents.waypoint(area.regionAt(position), position, kind));
        }
    }
}

// The dense parallels touch every waypoint and the crossing ones join them; the diagonals are short cuts.
void AirwayNetwork::addAirways(const Lattice& lattice, Level level) {
    // The levels swap their main directions: lower airways run mostly north and south, upper ones
    // mostly east and west.
    addParallels(lattice, level, level == Level::LOWER ? NORTH : EAST, 1);
    addParallels(lattice, level, level == Level::LOWER ? EAST : NORTH, CROSSING_SPACING);
    addParallels(lattice, level, NORTH_EAST, DIAGONAL_SPACING);
    addParallels(lattice, level, NORTH_WEST, DIAGONAL_SPACING);
}

void AirwayNetwork::addParallels(const Lattice& lattice, Level level, Step step, int spacing) {
    static constexpr Direction DIAGONAL_DIRECTIONS[] = {Direction::BOTH, Direction::FORWARD, Direction::BACKWARD};
    const bool diagonal = step.rows != 0 && step.columns != 0;
    for (int row = 0; row < lattice.rows; ++row) {
        for (int column = 0; column < lattice.columns; ++column) {
            // Stays the same along a line, as a step adds rows * columns and takes it away again.
            // For NORTH it is the negated column, so a spacing of 4 keeps columns 0, 4, 8 and so
            // on.
            const int lineNumber = row * step.columns - column * step.rows;
            // A line starts where the cell one step back is outside the lattice, so each line is
            // followed once, from its first cell.
            const bool startsLine = !lattice.contains(row - step.rows, column - step.columns);
            if (!startsLine || lineNumber % spacing != 0) {
                continue;
            }
            std::vector<size_t> path;
            for (int r = row, c = column; lattice.contains(r, c); r += step.rows, c += step.columns) {
                path.push_back(lattice.indexAt(r, c));
            }
            // One direction is picked for the whole line; forward means along the step.
            addPath(path, level, diagonal ? random.pick(DIAGONAL_DIRECTIONS) : Direction::BOTH);
        }
    }
}

void AirwayNetwork::addTrack(const Point& from, const Point& to) {
    const double north = to.latitude - from.latitude;
    const double east = to.longitude - from.longitude;
    // Longitudes beyond 180 keep the difference short: from 141 to 236 is 95 degrees east. With 6
    // degrees north that is 95.2 degrees, which makes 20 legs.
    const int legs = static_cast<int>(std::ceil(std::hypot(north, east) / TRACK_LEG_DEGREES));

    std::vector<size_t> path{indexNear(from, {})};
    // A copy, because adding waypoints below can move the vector's contents and would leave a
    // reference dangling.
    const std::string region = waypoints[path.front()].region;
    for (int leg = 1; leg < legs; ++leg) {
        const Point position{from.latitude + north * leg / legs, from.longitude + east * leg / legs};
        path.push_back(waypoints.size());
        waypoints.push_back(idents.waypoint(region, wrapped(position), Waypoint::Kind::FIX));
    }
    // Both ends are existing lattice waypoints, which ties the track into the airways on either
    // side; only the points between are new.
    path.push_back(indexNear(wrapped(to), {}));

    addPath(path, Level::LOWER, Direction::BOTH);
    addPath(path, Level::UPPER, Direction::BOTH);
}

void AirwayNetwork::addPath(const std::vector<size_t>& path, Level level, Direction direction) {
    std::string name;
    // Written as i + 1 < size so that a path of one waypoint, such as a diagonal in a lattice
    // corner, or an empty one adds nothing.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        // Long lines are split into airways of 14 segments: a path of 30 gets three names, the
        // last for two segments.
        if (i % SEGMENTS_PER_AIRWAY == 0) {
            name = inventAirwayName(level);
        }
        // A shared segment carries two airway names joined by a hyphen; the extra name is used for
        // that segment alone.
        const bool shared = random.chance(SHARED_SEGMENT_SHARE);
        segments.push_back(
            {path[i], path[i + 1], level, direction, shared ? inventAirwayName(level) + '-' + name : name});
    }
}

std::string AirwayNetwork::inventAirwayName(Level level) {
    return idents.unique("airways", level == Level::UPPER ? "Uannn" : "annn");
}

// Finds the cell that holds the point and returns its waypoint, which may not be the very nearest
// because of the jitter. A point on the northern edge gives row == rows, and indexAt brings that
// back to the last row.
size_t AirwayNetwork::indexNear(const Point& point, Step step) const {
    const size_t areaIndex = areaIndexAt(point);
    const Area& area = AREAS[areaIndex];
    const Lattice& lattice = lattices[areaIndex];
    const int row = static_cast<int>((point.latitude - area.south) / (area.north - area.south) * lattice.rows);
    const int column = static_cast<int>((point.longitude - area.west) / (area.east - area.west) * lattice.columns);
    return lattice.indexAt(row + step.rows, column + step.columns);
}

} // namespace worldgen

/*
 * Writes the fixes, navaids and airways of the generated world as three data files. Fixes go
 * straight to their file, while navaid rows are first collected in navaidRows, because that file
 * is sorted by row code and one site can yield several codes. Airway rows name waypoints by ident,
 * region and kind, and rely on the other two files to list each waypoint of the network. The
 * shared Random and Idents supply invented points and radio data, so the order of calls affects
 * the output.
 */
#include "worldgen/EnrouteFiles.h"

#include "platform/Platform.h"
#include "worldgen/TextFile.h"

#include <algorithm>

namespace worldgen {
namespace {

using platform::formatString;

constexpr int FIX_VERSION = 1101;
constexpr int NAVAID_VERSION = 1150;
constexpr int AIRWAY_VERSION = 1100;

constexpr double LOCALIZER_ONLY_SHARE = 0.1;
// Drawn only where there is a glide slope, so about 0.9 * 0.25 = 22.5% of localizers come with
// markers.
constexpr double MARKER_SHARE = 0.25;
constexpr double SATELLITE_APPROACH_SHARE = 0.05;
constexpr double GLS_SHARE = 0.15;
constexpr double SINGLE_DME_SHARE = 0.2;
constexpr size_t MIN_LONE_BEACONS = 30;

// Angles that precede the true course in a bearing column.
constexpr double GLIDE_ANGLE_PREFIX = 300000;
// Puts the magnetic course in front of the true one: heading 90 gives 90 * 360 + 90 = 32490.
constexpr double MAGNETIC_COURSE_FACTOR = 360;

std::string coordinates(const Point& point) {
    return formatString("%13.9f %14.9f", point.latitude, point.longitude);
}

// The columns that follow the position in every navaid row of a runway.
std::string runwayColumns(const Airport& airport, const RunwayEnd& end, const std::string& ident, int frequency,
                          const char* range, double bearing, const char* description) {
    return formatString("%6d %6d %5s %11.3f %4s %s %s %s %s", airport.elevation, frequency, range, bearing,
                        ident.c_str(), airport.id.c_str(), airport.region.c_str(), end.name.c_str(), description);
}

} // namespace

EnrouteFiles::EnrouteFiles(const std::vector<Airport>& airports, const AirwayNetwork& network, Random& random,
                           Idents& idents)
    : airports(airports), network(network), random(random), idents(idents) {}

// The fixes that airways and procedures refer to are written even if they exceed the count, which
// only limits how many invented ones follow.
void EnrouteFiles::writeFixes(const std::string& path, int count) {
    DataFile file(path, FIX_VERSION);
    int written = 0;
    auto write = [&](const Waypoint& fix, const std::string& terminalArea) {
        file.line("%s  %s %s %s 2105431", coordinates(fix.position).c_str(), fix.ident.c_str(), terminalArea.c_str(),
                  fix.region.c_str());
        ++written;
    };

    for (const Waypoint& waypoint : network.getWaypoints()) {
        if (waypoint.kind == Waypoint::Kind::FIX) {
            write(waypoint, "ENRT");
        }
    }
    for (const Airport& airport : airports) {
        // Procedure files are written under the same condition and name these fixes as terminal
        // points, so the two conditions must stay in step.
        if (!airport.hasProcedures()) {
            continue;
        }
        for (const RunwayEnd* end : airport.runwayEnds()) {
            for (const Waypoint* fix : {&end->intermediateFix, &end->finalFix, &end->climbFix}) {
                write(*fix, airport.id);
            }
        }
        for (const Waypoint& gate : airport.gates) {
            write(gate, airport.id);
        }
    }
    while (written < count) {
        write(inventWaypoint(Waypoint::Kind::FIX), "ENRT");
    }
    file.finish();
}

// Collects all rows before writing any. The multimap orders them by row code and keeps the order
// of insertion within a code.
void EnrouteFiles::writeNavaids(const std::string& path, int count) {
    navaidRows.clear();
    for (const Waypoint& waypoint : network.getWaypoints()) {
        if (waypoint.kind == Waypoint::Kind::VOR) {
            addBeacon(waypoint, Row::VOR);
        } else if (waypoint.kind == Waypoint::Kind::NDB) {
            addBeacon(waypoint, Row::NDB);
        }
    }
    for (const Airport& airport : airports) {
        for (const RunwayEnd* end : airport.runwayEnds()) {
            if (!end->localizer.empty()) {
                addLocalizer(airport, *end);
            }
            // The draw takes place only for airports with airline service; the others leave the
            // random sequence as it is.
            if (airport.hasAirlineService() && random.chance(SATELLITE_APPROACH_SHARE)) {
                addSatelliteApproach(airport, *end);
            }
        }
    }
    // In a small world the hubs alone use up the count.
    const size_t total = std::max<size_t>(count, navaidRows.size() + MIN_LONE_BEACONS);
    // Both kinds drawn here add a single row, so the loop stops exactly at the total. With 500
    // rows and a count of 250, the total is 530 and 30 beacons follow.
    while (navaidRows.size() < total) {
        const Waypoint site = inventWaypoint(Waypoint::Kind::NDB);
        addBeacon(site, random.chance(SINGLE_DME_SHARE) ? Row::SINGLE_DME : Row::NDB);
    }

    DataFile file(path, NAVAID_VERSION);
    for (const auto& [row, text] : navaidRows) {
        file.line("%2d %s", static_cast<int>(row), text.c_str());
    }
    file.finish();
}

void EnrouteFiles::writeAirways(const std::string& path) const {
    auto point = [this](size_t index) {
        const Waypoint& waypoint = network.getWaypoints()[index];
        return formatString("%5s %s %2d", waypoint.ident.c_str(), waypoint.region.c_str(),
                            static_cast<int>(waypoint.kind));
    };
    DataFile file(path, AIRWAY_VERSION);
    for (const AirwayNetwork::Segment& segment : network.getSegments()) {
        const char* flightLevels = segment.level == AirwayNetwork::Level::UPPER ? "245 460" : " 50 245";
        file.line("%s %s %c %d %s %s", point(segment.from).c_str(), point(segment.to).c_str(),
                  static_cast<char>(segment.direction), static_cast<int>(segment.level), flightLevels,
                  segment.names.c_str());
    }
    file.finish();
}

// The area is drawn by its share, then a point in it; the region follows from the point, and the
// ident is unique there.
Waypoint EnrouteFiles::inventWaypoint(Waypoint::Kind kind) {
    const Area& area = random.pickByShare(AREAS);
    const Point position = area.randomPoint(random);
    return idents.waypoint(area.regionAt(position), position, kind);
}

// Adds one row for an NDB or a lone DME, but two for a VOR. Those two agree in elevation,
// frequency and name because these are drawn once, before any row is built.
void EnrouteFiles::addBeacon(const Waypoint& site, Row row) {
    const int elevation = random.integer(0, 4000);
    // All but NDBs draw from 11200 to 11200 + 5 * 119 = 11795, so a lone DME gets a frequency from
    // the VOR range.
    const int frequency = row == Row::NDB ? random.integer(200, 525) : 11200 + 5 * random.integer(0, 119);
    const std::string name = platform::upper(idents.placeName());
    auto add = [&](Row type, int range, double bearing, const char* description) {
        addRow(type, site.position,
               formatString("%6d %6d %5d %11.3f %4s ENRT %s %s %s", elevation, frequency, range, bearing,
                            site.ident.c_str(), site.region.c_str(), name.c_str(), description));
    };
    if (row == Row::VOR) {
        add(Row::VOR, 130, random.integer(-15, 15), "VOR/DME");
        add(Row::DME, 130, 0, "VOR/DME");
    } else {
        add(row, 50, 0, row == Row::NDB ? "NDB" : "DME");
    }
}

// The rows of one runway end share the localizer's ident. Distances count from the threshold in
// the direction of landing, so the markers' negative ones lie before it.
void EnrouteFiles::addLocalizer(const Airport& airport, const RunwayEnd& end) {
    // Gives 10810, 10830 and so on up to 11190, which stays below the beacons' range from 11200.
    const int frequency = 10810 + 20 * random.integer(0, 19);
    auto add = [&](Row row, double metresPastThreshold, double bearing, const char* description) {
        // Relies on the marker codes 7 to 9 being consecutive in Row.
        const bool marker = row >= Row::OUTER_MARKER && row <= Row::INNER_MARKER;
        addRow(row, end.position.moved(end.heading, metresPastThreshold),
               runwayColumns(airport, end, end.localizer, marker ? 0 : frequency, marker ? "0" : "18", bearing,
                             description));
    };
    const double courses = end.heading * MAGNETIC_COURSE_FACTOR + end.heading;
    if (random.chance(LOCALIZER_ONLY_SHARE)) {
        add(Row::LOCALIZER, 3000, courses, "LOC");
        return;
    }
    add(Row::ILS, 3000, courses, airport.kind == Airport::Kind::HUB ? "ILS-cat-III" : "ILS-cat-I");
    add(Row::GLIDE_SLOPE, 300, GLIDE_ANGLE_PREFIX + end.heading, "GS");
    if (random.chance(MARKER_SHARE)) {
        add(Row::OUTER_MARKER, -7200, end.heading, "OM");
        add(Row::MIDDLE_MARKER, -1050, end.heading, "MM");
        add(Row::INNER_MARKER, -300, end.heading, "IM");
    } else {
        add(Row::DME, 300, 0, "DME-ILS");
    }
}

// The alignment point and the threshold form a pair with the same ident and channel. A GLS row
// reuses the channel under its own ident: runway 27L gives R27L and G27L.
void EnrouteFiles::addSatelliteApproach(const Airport& airport, const RunwayEnd& end) {
    const int channel = random.integer(40000, 99999);
    const double pathAndCourse = GLIDE_ANGLE_PREFIX + end.heading;
    const std::string ident = "R" + end.name;
    addRow(Row::PATH_ALIGNMENT, end.position.moved(end.heading, 2700),
           runwayColumns(airport, end, ident, channel, "0.0", end.heading, "LPV"));
    addRow(Row::THRESHOLD, end.position, runwayColumns(airport, end, ident, channel, "50.5", pathAndCourse, "WAAS"));
    if (random.chance(GLS_SHARE)) {
        addRow(Row::GLS, end.position,
               runwayColumns(airport, end, "G" + end.name, channel, "80", pathAndCourse, "GLS"));
    }
}

void EnrouteFiles::addRow(Row row, const Point& position, const std::string& columns) {
    navaidRows.emplace(row, coordinates(position) + ' ' + columns);
}

} // namespace worldgen

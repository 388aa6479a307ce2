// Writes earth_fix.dat, earth_nav.dat and earth_awy.dat.
#pragma once

#include "worldgen/Airport.h"
#include "worldgen/AirwayNetwork.h"
#include "worldgen/Idents.h"

#include <map>
#include <string>
#include <vector>

namespace worldgen {

class EnrouteFiles {
public:
    EnrouteFiles(const std::vector<Airport>& airports, const AirwayNetwork& network, Random& random, Idents& idents);

    // What airways and airports need comes first; points off the airways fill the file up to the count.
    void writeFixes(const std::string& path, int count);
    void writeNavaids(const std::string& path, int count);

    void writeAirways(const std::string& path) const;

private:
    enum class Row {
        NDB = 2,
        VOR = 3,
        ILS = 4,
        LOCALIZER = 5,
        GLIDE_SLOPE = 6,
        OUTER_MARKER = 7,
        MIDDLE_MARKER = 8,
        INNER_MARKER = 9,
        DME = 12,
        SINGLE_DME = 13,
        PATH_ALIGNMENT = 14,
        GLS = 15,
        THRESHOLD = 16,
    };

    Waypoint inventWaypoint(Waypoint::Kind kind);
    void addBeacon(const Waypoint& site, Row row);
    void addLocalizer(const Airport& airport, const RunwayEnd& end);
    void addSatelliteApproach(const Airport& airport, const RunwayEnd& end);
    void addRow(Row row, const Point& position, const std::string& columns);

    const std::vector<Airport>& airports;
    const AirwayNetwork& network;
    Random& random;
    Idents& idents;
    std::multimap<Row, std::string> navaidRows; // the file is sorted by row code
};

} // namespace worldgen

// Writes one airport's CIFP file: procedures that lead from its runways to the airways around it and back.
#pragma once

#include "worldgen/Airport.h"
#include "worldgen/AirwayNetwork.h"
#include "worldgen/TextFile.h"

#include <string>
#include <vector>

namespace worldgen {

class ProcedureFile {
public:
    ProcedureFile(const std::string& path, const Airport& airport, const AirwayNetwork& network);

    void write();

private:
    // The way between one of the airport's gates and the airways.
    struct Corridor {
        size_t gateIndex;
        const Waypoint& gate;
        const Waypoint& airwayFix;
        std::vector<const Waypoint*> transitionFixes; // further out than the airway fix
    };

    struct Procedure {
        const char* kind;
        std::string id;
    };

    // A leg as its four fix columns.
    using Legs = std::vector<std::string>;

    Corridor corridorAt(size_t gateIndex) const;
    void writeRnavDeparture(const Corridor& corridor);
    void writeConventionalDepartures(const Corridor& corridor);
    void writeRnavArrival(const Corridor& corridor);
    void writeConventionalArrival(const Corridor& corridor);
    void writeApproach(const RunwayEnd& end, char type, const Corridor& corridor);
    void writeRunway(const RunwayEnd& end);
    void writeLegs(const Procedure& procedure, char routeType, const std::string& transition, const Legs& legs);

    TextFile file;
    const Airport& airport;
    const AirwayNetwork& network;
    Random random;
};

} // namespace worldgen

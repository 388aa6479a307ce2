/*
 * Writes the procedures of one airport as legs between named fixes. For each gate, corridorAt
 * finds an airway fix in one compass direction and up to two fixes further out; departures,
 * arrivals and approaches string their legs along such corridors, and writeLegs turns them into
 * numbered rows. Runway rows close the file. The random sequence starts from the airport's own
 * seed, so it doesn't depend on how many values were drawn elsewhere.
 */
#include "worldgen/ProcedureFile.h"

#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

namespace worldgen {
namespace {

// Runs clockwise from north; corridorAt relies on neighbours in the list being neighbouring
// directions.
constexpr Step COMPASS[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};

// Empty columns hold a blank.
constexpr const char* NO_TRANSITION = " ";
// Fills the same four columns as a fix. writeLegs recognises a climb by this very text.
constexpr const char* CLIMB_WITHOUT_FIX = " , , , ";

std::string terminal(const Waypoint& fix) {
    return fix.ident + ',' + fix.region + ",P,C";
}

std::string enroute(const Waypoint& fix) {
    const std::string name = fix.ident + ',' + fix.region;
    if (fix.kind == Waypoint::Kind::FIX) {
        return name + ",E,A";
    }
    return name + (fix.kind == Waypoint::Kind::NDB ? ",D,B" : ",D, ");
}

// In a small world several gates lead to the same airway fix, so the gate's letter keeps the names apart.
std::string procedureName(const Waypoint& airwayFix, int revision, size_t letter) {
    // Ident BAKER, revision 1 and letter 0 give BAKE1A.
    return airwayFix.ident.substr(0, 4) + std::to_string(revision) + static_cast<char>('A' + letter);
}

// For example N53374912: the hemisphere, degrees, minutes and hundredths of seconds.
std::string sexagesimal(double angle, const char* hemispheres, int degreeDigits) {
    // Rounding once, before the split, carries over into minutes and degrees, so the seconds can't
    // show as 60. With EW and 3 digits, -5.5 is 1980000 hundredths and becomes W005300000.
    const long hundredths = std::lround(std::abs(angle) * 360000);
    return platform::formatString("%c%0*ld%02ld%04ld", hemispheres[angle < 0], degreeDigits, hundredths / 360000,
                                  hundredths / 6000 % 60, hundredths % 6000);
}

} // namespace

ProcedureFile::ProcedureFile(const std::string& path, const Airport& airport, const AirwayNetwork& network)
    : file(path), airport(airport), network(network), random(airport.seed) {}

// Without airline service, only approaches and runways are written. Hubs get both kinds of
// departure but only RNAV arrivals; elsewhere one draw settles departures and arrivals together.
void ProcedureFile::write() {
    const size_t airlineGates = airport.hasAirlineService() ? airport.gates.size() : 0;
    const bool rnav = airport.kind == Airport::Kind::HUB || random.chance(0.5);
    for (size_t gate = 0; gate < airlineGates; ++gate) {
        const Corridor corridor = corridorAt(gate);
        if (rnav) {
            writeRnavDeparture(corridor);
        }
        if (!rnav || airport.kind == Airport::Kind::HUB) {
            writeConventionalDepartures(corridor);
        }
    }
    for (size_t gate = 0; gate < airlineGates; ++gate) {
        const Corridor corridor = corridorAt(gate);
        if (rnav) {
            writeRnavArrival(corridor);
        } else {
            writeConventionalArrival(corridor);
        }
    }
    size_t gate = 0;
    for (const RunwayEnd* end : airport.runwayEnds()) {
        // Runway ends take the gates in turn, starting over when they run out, so the airport must
        // have at least one gate.
        const Corridor corridor = corridorAt(gate++ % airport.gates.size());
        if (!end->localizer.empty()) {
            writeApproach(*end, 'I', corridor);
        }
        writeApproach(*end, 'R', corridor);
        writeApproach(*end, 'D', corridor);
    }
    for (const RunwayEnd* end : airport.runwayEnds()) {
        writeRunway(*end);
    }
    file.close();
}

ProcedureFile::Corridor ProcedureFile::corridorAt(size_t gateIndex) const {
    // Spreads the gates over the compass: with four gates, the indices 0 to 3 give 0, 2, 4 and 6,
    // which are north, east, south and west.
    const size_t direction = gateIndex * std::size(COMPASS) / airport.gates.size();
    const Step out = COMPASS[direction];
    Corridor corridor{gateIndex, airport.gates[gateIndex], network.waypointNear(airport.position, out), {}};
    // Turn 0 goes straight on, turn 1 bears to the right: from north, the total steps are {2, 0}
    // and {2, 1}.
    for (size_t turn : {0, 1}) {
        const Step onward = COMPASS[(direction + turn) % std::size(COMPASS)];
        const Waypoint* fix =
            &network.waypointNear(airport.position, {out.rows + onward.rows, out.columns + onward.columns});
        // At the edge of a lattice the steps end on the same waypoints.
        auto& fixes = corridor.transitionFixes;
        // Addresses can be compared because waypointNear returns references into the network's own
        // list. If no fix remains, the procedures simply have no transitions to the airways
        // beyond.
        if (fix != &corridor.airwayFix && std::find(fixes.begin(), fixes.end(), fix) == fixes.end()) {
            fixes.push_back(fix);
        }
    }
    return corridor;
}

// The three parts meet at shared fixes: the runway parts end at the gate, where the common part
// begins, and that ends at the airway fix, where each exit begins.
void ProcedureFile::writeRnavDeparture(const Corridor& corridor) {
    const Procedure sid{"SID", procedureName(corridor.airwayFix, 1, corridor.gateIndex)};
    for (const RunwayEnd* end : airport.runwayEnds()) {
        writeLegs(sid, '4', "RW" + end->name, {CLIMB_WITHOUT_FIX, terminal(end->climbFix), terminal(corridor.gate)});
    }
    writeLegs(sid, '5', NO_TRANSITION, {terminal(corridor.gate), enroute(corridor.airwayFix)});
    for (const Waypoint* exit : corridor.transitionFixes) {
        writeLegs(sid, '6', exit->ident, {enroute(corridor.airwayFix), enroute(*exit)});
    }
}

void ProcedureFile::writeConventionalDepartures(const Corridor& corridor) {
    // Revision 1 belongs to the RNAV departure of the same corridor, and hubs write both. Each
    // runway end takes the next number, since its whole route is a procedure of its own.
    int revision = 2;
    for (const RunwayEnd* end : airport.runwayEnds()) {
        writeLegs({"SID", procedureName(corridor.airwayFix, revision++, corridor.gateIndex)}, '2', "RW" + end->name,
                  {CLIMB_WITHOUT_FIX, terminal(end->climbFix), terminal(corridor.gate), enroute(corridor.airwayFix)});
    }
}

void ProcedureFile::writeRnavArrival(const Corridor& corridor) {
    const Procedure star{"STAR", procedureName(corridor.airwayFix, 1, corridor.gateIndex)};
    for (const Waypoint* entry : corridor.transitionFixes) {
        writeLegs(star, '4', entry->ident, {enroute(*entry), enroute(corridor.airwayFix)});
    }
    writeLegs(star, '5', NO_TRANSITION, {enroute(corridor.airwayFix), terminal(corridor.gate)});
    for (const RunwayEnd* end : airport.runwayEnds()) {
        // Parallel runways share one transition, which is named like RW27B.
        if (end->name.back() != 'R') {
            // 27L becomes 27B and leads to the left runway's intermediate fix; a name without a
            // letter stays as it is.
            const std::string runways = end->name.back() == 'L' ? end->name.substr(0, 2) + 'B' : end->name;
            writeLegs(star, '6', "RW" + runways, {terminal(corridor.gate), terminal(end->intermediateFix)});
        }
    }
}

void ProcedureFile::writeConventionalArrival(const Corridor& corridor) {
    writeLegs({"STAR", procedureName(corridor.airwayFix, 2, corridor.gateIndex)}, '2', "ALL",
              {enroute(corridor.airwayFix), terminal(corridor.gate)});
}

// The transitions end at the intermediate fix, where the final approach begins. Its legs after the
// threshold are the missed approach.
void ProcedureFile::writeApproach(const RunwayEnd& end, char type, const Corridor& corridor) {
    const Procedure approach{"APPCH", type + end.name};
    const std::string intermediate = terminal(end.intermediateFix);
    const std::string missed = terminal(end.climbFix);
    if (type != 'R') {
        writeLegs(approach, 'A', corridor.airwayFix.ident, {enroute(corridor.airwayFix), intermediate});
    }
    writeLegs(approach, 'A', corridor.gate.ident, {terminal(corridor.gate), intermediate});
    const std::string threshold = "RW" + end.name + ',' + airport.region + ",P,G";
    writeLegs(approach, type, NO_TRANSITION,
              {intermediate, terminal(end.finalFix), threshold, CLIMB_WITHOUT_FIX, missed, missed});
    if (type == 'R') {
        file.line("PRDAT:A,LPV       ,A,LNAV/VNAV ,A,LNAV      , , , , , , , , , ,J,S;");
    }
}

void ProcedureFile::writeRunway(const RunwayEnd& end) {
    // An end without a localizer still fills the column, with four blanks.
    file.line("RWY:RW%-3s,     ,      ,%05d, ,%-4s, ,   ;%s,%s,0000;", end.name.c_str(), airport.elevation,
              end.localizer.c_str(), sexagesimal(end.position.latitude, "NS", 2).c_str(),
              sexagesimal(end.position.longitude, "EW", 3).c_str());
}

// Numbers the legs 10, 20, 30 and so on. The first is IF and the later ones TF, but a leg without
// a fix is CA wherever it stands, so a departure's runway transition reads CA, TF, TF.
void ProcedureFile::writeLegs(const Procedure& procedure, char routeType, const std::string& transition,
                              const Legs& legs) {
    int sequence = 0;
    for (const std::string& leg : legs) {
        const char* pathType = sequence == 0 ? "IF" : "TF";
        sequence += 10;
        file.line(
            "%s:%03d,%c,%s,%s,%s,E   , ,   ,%s, , , , , ,      ,    ,    ,    ,    ,+,%05d,     ,18000, ,   ,    ,"
            "   , , , , , , , , ;",
            procedure.kind, sequence, routeType, procedure.id.c_str(), transition.c_str(), leg.c_str(),
            leg == CLIMB_WITHOUT_FIX ? "CA" : pathType, 1000 * random.integer(2, 12));
    }
}

} // namespace worldgen

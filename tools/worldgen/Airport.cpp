/*
 * Plans the airports of the generated world: a fixed list of hubs first, then random airports
 * until the wanted count is reached. Each gets its identifier, name and position before layOut
 * adds the area's data, runways and, where the kind has procedures, terminal fixes and gates. All
 * steps draw from one shared Random, so adding, removing or reordering a draw changes every
 * airport planned after it.
 */
#include "worldgen/Airport.h"

#include "platform/Platform.h"

namespace worldgen {
namespace {

using Kind = Airport::Kind;

// The share is the weight of the kind among random airports. The localizer share is a chance for
// each runway end, not for each airport.
struct Profile {
    Kind kind;
    double share;
    int minRunways, maxRunways;
    double runwayLength; // metres
    double localizerShare;
    int gates;
};

constexpr Profile HUB_PROFILE{Kind::HUB, 0.009, 3, 4, 3400, 1, 8};
// The shares add up to 1; a changed or added row should keep that sum.
constexpr Profile PROFILES[] = {
    HUB_PROFILE,
    {Kind::REGIONAL, 0.1, 1, 2, 2400, 0.13, 4},
    {Kind::LOCAL, 0.32, 1, 1, 1400, 0.01, 2},
    {Kind::HELIPORT, 0.16, 0, 0, 0, 0, 0},
    {Kind::SEAPLANE_BASE, 0.02, 1, 1, 1500, 0, 0},
    {Kind::AIRSTRIP, 0.391, 1, 2, 700, 0, 0},
};

struct KnownHub {
    const char* id;
    const char* name;
    Point position;
};

// All of these are planned whatever the count, so asking for fewer than 15 airports still gives
// 15.
constexpr KnownHub KNOWN_HUBS[] = {
    {"EDDH", "Hamburg", {53.63, 9.99}},         {"EDHL", "Lübeck", {53.81, 10.72}},
    {"EDDM", "München", {48.35, 11.79}},        {"EGLL", "London", {51.47, -0.46}},
    {"LEMD", "Madrid", {40.47, -3.56}},         {"KJFK", "New York", {40.64, -73.78}},
    {"KBOS", "Boston", {42.36, -71.01}},        {"KLAX", "Los Angeles", {33.94, -118.41}},
    {"RJTT", "Tokyo", {35.55, 139.78}},         {"WSSS", "Singapore", {1.36, 103.99}},
    {"FACT", "Cape Town", {-33.97, 18.6}},      {"SAEZ", "Buenos Aires", {-34.82, -58.54}},
    {"YSSY", "Sydney", {-33.95, 151.18}},       {"NZAA", "Auckland", {-37.01, 174.79}},
    {"NZCH", "Christchurch", {-43.49, 172.53}},
};

constexpr const char* AIRPORT_SCOPE = "airports";
constexpr double RUNWAY_SPACING = 900;
// Metres from the runway end: the two approach fixes lie before it and the climb fix beyond it.
constexpr double FINAL_FIX_DISTANCE = 9000;
constexpr double INTERMEDIATE_FIX_DISTANCE = 18000;
constexpr double CLIMB_FIX_DISTANCE = 11000;
constexpr double GATE_DISTANCE = 28000;

// Hubs have pairs of parallel runways; every other runway has a direction of its own.
void addRunways(Airport& airport, const Profile& profile, Random& random) {
    const int count = random.integer(profile.minRunways, profile.maxRunways);
    // The number is the heading in tens of degrees. There are at most two directions, 7 apart, so
    // the highest is 9 + 7 = 16, or 34 for the opposite end. A third direction could pass 36.
    const int firstNumber = random.integer(1, 9);
    for (int i = 0; i < count; ++i) {
        // i | 1 is the index of the pair's second runway. With three runways, 0 and 1 form a pair,
        // while 2 would need a runway 3 and gets no suffix.
        const bool parallel = airport.kind == Kind::HUB && (i | 1) < count;
        const int number = firstNumber + 7 * (airport.kind == Kind::HUB ? i / 2 : i);
        const double heading = number * 10.0;
        const double halfLength = profile.runwayLength * random.real(0.4, 0.6);
        // Even runways lie 450 m left of the airport's position and odd ones 450 m right, as seen
        // along the heading.
        const Point centre = airport.position.moved(heading + 90, (i % 2 - 0.5) * RUNWAY_SPACING);

        Runway& runway = airport.runways.emplace_back();
        for (int side = 0; side < 2; ++side) {
            RunwayEnd& end = runway[side];
            // Left and right swap when seen from the other end: a pair with number 9 becomes
            // 09L/27R and 09R/27L.
            const char* suffix = (i + side) % 2 == 0 ? "L" : "R";
            end.name = platform::formatString("%02d%s", number + 18 * side, parallel ? suffix : "");
            end.heading = heading + 180 * side;
            // Moving back from the centre along the end's own heading gives the end where a
            // landing in that direction begins.
            end.position = centre.moved(end.heading, -halfLength);
        }
    }
}

void addTerminalArea(Airport& airport, const Profile& profile, Random& random, Idents& idents) {
    int number = 100;
    // The counter runs on through all fixes of the airport, so their names differ: EDDH starts
    // with DH101. A hub with four runways needs 24 fixes and 8 gates and ends at 132.
    auto terminalFix = [&](const Point& position) {
        return Waypoint{airport.id.substr(2) + std::to_string(++number), airport.region, position};
    };
    for (Runway& runway : airport.runways) {
        for (RunwayEnd& end : runway) {
            end.intermediateFix = terminalFix(end.position.moved(end.heading, -INTERMEDIATE_FIX_DISTANCE));
            end.finalFix = terminalFix(end.position.moved(end.heading, -FINAL_FIX_DISTANCE));
            end.climbFix = terminalFix(end.position.moved(end.heading, CLIMB_FIX_DISTANCE));
            if (random.chance(profile.localizerShare)) {
                end.localizer = idents.unique(airport.region, "Iaaa");
            }
        }
    }
    for (int i = 0; i < profile.gates; ++i) {
        // Gates are spread evenly, every 45 degrees for 8 of them. With no gates the loop doesn't
        // run, so nothing is divided by zero.
        airport.gates.push_back(terminalFix(airport.position.moved(360.0 * i / profile.gates, GATE_DISTANCE)));
    }
}

// Completes an airport that has its identifier, name and position.
void layOut(Airport& airport, const Profile& profile, Random& random, Idents& idents) {
    const Area& area = AREAS[areaIndexAt(airport.position)];
    // The kind has to be set before addRunways and hasProcedures read it, and the region before
    // any terminal fix copies it.
    airport.kind = profile.kind;
    airport.country = area.country;
    airport.region = area.regionAt(airport.position);
    airport.elevation = random.integer(0, 3000);
    airport.seed = random.next();
    addRunways(airport, profile, random);
    if (airport.hasProcedures()) {
        addTerminalArea(airport, profile, random, idents);
    }
}

} // namespace

// The pointers lead into this airport's own runways, so they last only while that vector is
// neither changed nor destroyed.
std::vector<const RunwayEnd*> Airport::runwayEnds() const {
    std::vector<const RunwayEnd*> ends;
    for (const Runway& runway : runways) {
        ends.insert(ends.end(), {&runway[0], &runway[1]});
    }
    return ends;
}

std::vector<Airport> planAirports(int count, Random& random, Idents& idents) {
    std::vector<Airport> airports;
    for (const KnownHub& hub : KNOWN_HUBS) {
        // Reserved in the same scope that the random airports draw from, before the first of them
        // is named.
        idents.reserve(AIRPORT_SCOPE, hub.id);
        Airport& airport = airports.emplace_back();
        airport.id = hub.id;
        airport.name = hub.name;
        airport.position = hub.position;
        layOut(airport, HUB_PROFILE, random, idents);
    }
    while (static_cast<int>(airports.size()) < count) {
        const Area& area = random.pickByShare(AREAS);
        const Profile& profile = random.pickByShare(PROFILES);
        Airport& airport = airports.emplace_back();
        // Relies on the order of Kind, as hasProcedures does: LOCAL, REGIONAL and HUB take the
        // first pattern.
        const char* pattern = profile.kind >= Kind::LOCAL ? "aaa" : "anna";
        airport.id = idents.unique(AIRPORT_SCOPE, area.icaoPrefix + std::string(pattern));
        airport.name = idents.placeName();
        airport.position = area.randomPoint(random);
        layOut(airport, profile, random, idents);
    }
    return airports;
}

} // namespace worldgen

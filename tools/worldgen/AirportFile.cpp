/*
 * Writes an airport as a block of apt.dat rows: header and metadata, runways, a helipad for some
 * kinds, aprons with their taxi routes and stands, then frequencies. Each call of add restarts the
 * random numbers from the airport's seed, so the details depend on that airport and not on those
 * added before it. Within a block the writers share that one sequence, so their order and the
 * number of draws in each decide what the later ones write.
 */
#include "worldgen/AirportFile.h"

#include "platform/Platform.h"

namespace worldgen {
namespace {

using Kind = Airport::Kind;

constexpr int FORMAT_VERSION = 1130;
// Surface codes of the runway rows. TRANSPARENT is the code in the file, while
// Surfaces::TRANSPARENT is the caller's choice that selects it.
constexpr int ASPHALT = 1, CONCRETE = 2, GRASS = 3, DIRT = 4, GRAVEL = 5, TRANSPARENT = 15;
constexpr int OUTLINE_NODES = 12;
constexpr int TAXI_ROUTE_NODES = 4;

// Land airports, from airstrip to hub, share row code 1; only heliports and seaplane bases have
// their own.
int headerRowCode(Kind kind) {
    if (kind == Kind::HELIPORT) {
        return 17;
    }
    return kind == Kind::SEAPLANE_BASE ? 16 : 1;
}

// These set the size of the file: an apron takes about 1.7 kB.
int averageAprons(Kind kind) {
    switch (kind) {
    case Kind::HUB:
        return 100;
    case Kind::REGIONAL:
        return 23;
    case Kind::LOCAL:
        return 4;
    case Kind::AIRSTRIP:
        return 1;
    default:
        return 0;
    }
}

// Latitude first, zero-padded to fixed widths: 53.63 and -0.46 become 053.63000000 -000.46000000.
std::string coordinates(const Point& point) {
    return platform::formatString("%012.8f %013.8f", point.latitude, point.longitude);
}

} // namespace

AirportFile::AirportFile(const std::string& path) : file(path, FORMAT_VERSION) {}

void AirportFile::add(const Airport& airport, Surfaces surfaces) {
    // Adding the same airport to another file repeats the same details, because the seed belongs
    // to the airport.
    random = Random(airport.seed);
    writeHeader(airport);
    for (const Runway& runway : airport.runways) {
        writeRunway(airport, runway, surfaces);
    }
    // A heliport has no runways, so this pad is its only landing place; a hub gets one besides its
    // runways.
    if (airport.kind == Kind::HELIPORT || airport.kind == Kind::HUB) {
        file.line("102 H1 %s 90.00 18.00 18.00 2 0 0 0.25 0", coordinates(airport.position).c_str());
    }
    const int average = averageAprons(airport.kind);
    // The count varies by half the average either way, in whole numbers: 23 gives 12 to 34, and 1
    // gives exactly 1 because 1 / 2 is 0.
    const int aprons = random.integer(average - average / 2, average + average / 2);
    for (int number = 0; number < aprons; ++number) {
        writeApron(airport, number);
    }
    writeFrequencies(airport);
    file.line("%s", "");
}

void AirportFile::writeHeader(const Airport& airport) {
    file.line("%-4d %5d 0 0 %s %s", headerRowCode(airport.kind), airport.elevation, airport.id.c_str(),
              airport.name.c_str());
    file.line("1302 city %s", airport.name.c_str());
    file.line("1302 country %s", airport.country.c_str());
    // Small fields often come without a datum and are placed by their runways.
    if (airport.hasProcedures() || random.chance(0.5)) {
        // Airports with procedures get these rows without a draw, since || stops at the first true
        // operand; the others use one draw. The identifier and region rows come and go with the
        // datum.
        file.line("1302 datum_lat %.9f", airport.position.latitude);
        file.line("1302 datum_lon %.9f", airport.position.longitude);
        file.line("1302 icao_code %s", airport.id.c_str());
        file.line("1302 region_code %s", airport.region.c_str());
    }
}

void AirportFile::writeRunway(const Airport& airport, const Runway& runway, Surfaces surfaces) {
    const auto& [first, second] = runway;
    const std::string firstEnd = first.name + ' ' + coordinates(first.position);
    const std::string secondEnd = second.name + ' ' + coordinates(second.position);
    // Water runways have a row type of their own without a surface, so this returns before any
    // number is drawn.
    if (airport.kind == Kind::SEAPLANE_BASE) {
        file.line("101 60.00 1 %s %s", firstEnd.c_str(), secondEnd.c_str());
        return;
    }
    // Repeated entries raise the odds of the common surfaces.
    static constexpr int PAVED[] = {ASPHALT, ASPHALT, CONCRETE};
    static constexpr int UNPAVED[] = {GRASS, GRASS, DIRT, GRAVEL};
    // Drawn even when the runway is declared transparent, so that both variants of an airport use
    // the same number of draws and agree on all that follows.
    const int surface = airport.hasProcedures() ? random.pick(PAVED) : random.pick(UNPAVED);
    // Only the first end can have a displaced threshold; the second is written with 0.00.
    const double displacedThreshold = random.chance(0.2) ? 120 : 0;
    file.line("100 %.2f %d 0 0.25 1 2 1 %s %.2f 0.00 3 2 1 0 %s 0.00 60.00 3 2 1 0",
              airport.hasAirlineService() ? 45.0 : 23.0, surfaces == Surfaces::TRANSPARENT ? TRANSPARENT : surface,
              firstEnd.c_str(), displacedThreshold, secondEnd.c_str());
}

void AirportFile::writeApron(const Airport& airport, int number) {
    const double heading = random.real(0, 360);
    const Point centre = airport.position.moved(heading, random.real(100, 1200));
    const std::string at = coordinates(centre);

    // Outline rows belong to the 110 or 120 row before them, so each of these headers must be
    // followed directly by its outline.
    file.line("110 1 0.25 %.4f Apron %d", heading, number + 1);
    writeOutline(centre);
    file.line("120 Apron %d edge line", number + 1);
    writeOutline(centre);
    file.line("20 %s %.2f 0 2 {@Y}A%d{^r}", at.c_str(), heading, number + 1);
    writeTaxiRoute(centre, number);
    // The 1301 row describes the 1300 row just before it, so the two must stay together.
    file.line("1300 %s %.2f tie_down jets|turboprops|props Stand %d", at.c_str(), heading, number + 1);
    file.line("1301 C airline");
}

// Plain nodes (111) and Bezier nodes (112), closed by a row 113.
void AirportFile::writeOutline(const Point& centre) {
    // Nodes are 30 degrees apart around the centre. Counting starts at 1 so that the last node, at
    // 360 degrees, is the one that closes the ring.
    for (int node = 1; node <= OUTLINE_NODES; ++node) {
        const double heading = 360.0 * node / OUTLINE_NODES;
        const Point point = centre.moved(heading, random.real(40, 90));
        if (node == OUTLINE_NODES) {
            file.line("113 %s", coordinates(point).c_str());
        } else if (random.chance(0.6)) {
            // The second pair of coordinates is the Bezier control point, 8 m from the node at a
            // right angle to the line from the centre, which bends the edge along the ring.
            file.line("112 %s %s 3 102", coordinates(point).c_str(), coordinates(point.moved(heading + 90, 8)).c_str());
        } else {
            file.line("111 %s 3 102", coordinates(point).c_str());
        }
    }
}

void AirportFile::writeTaxiRoute(const Point& start, int number) {
    // Node numbers must be unique within the airport, so each apron takes its own block of four:
    // apron 0 has 0 to 3, apron 2 has 8 to 11.
    const int firstNode = number * TAXI_ROUTE_NODES;
    for (int i = 0; i < TAXI_ROUTE_NODES; ++i) {
        file.line("1201 %s both %d A%d_stop", coordinates(start.moved(45, 60.0 * i)).c_str(), firstNode + i,
                  number + 1);
    }
    // Each edge joins a node to the one before it, so four nodes make three edges. The nodes are
    // written first, as edges refer to them by number.
    for (int i = 1; i < TAXI_ROUTE_NODES; ++i) {
        file.line("1202 %d %d twoway taxiway_E A%d", firstNode + i - 1, firstNode + i, number + 1);
    }
}

// Airline airports use the rows in kHz (1050 and up), the others the older rows in steps of 10 kHz.
void AirportFile::writeFrequencies(const Airport& airport) {
    if (!airport.hasAirlineService()) {
        // Units of 10 kHz: 12200 to 12350 is 122.00 to 123.50 MHz.
        file.line("51 %d UNICOM", 12200 + 5 * random.integer(0, 30));
        return;
    }
    // Row codes follow the order of the list, from 1050 for ATIS to 1056 for Departure, so the
    // services can't be reordered freely. The values are in kHz, from 118.000 to 135.500 MHz in
    // steps of 25.
    int rowCode = 1050;
    for (const char* service : {"ATIS", "Unicom", "Delivery", "Ground", "Tower", "Approach", "Departure"}) {
        file.line("%d %d %s %s", rowCode++, 118000 + 25 * random.integer(0, 700), airport.name.c_str(), service);
    }
}

} // namespace worldgen

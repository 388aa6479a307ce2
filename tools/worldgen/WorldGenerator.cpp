/*
 * Generates a synthetic world in an empty folder, from airports and navigation data to weather.
 * generateWorld plans the airway network and the airports first, then hands the same objects to
 * the writers so that their files agree with one another. A single Random with a fixed seed runs
 * through planning and writing, so a draw that is added or moved changes what is generated after
 * it.
 */
#include "worldgen/WorldGenerator.h"

#include "worldgen/AirportFile.h"
#include "worldgen/EnrouteFiles.h"
#include "worldgen/ProcedureFile.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace worldgen {
namespace {

constexpr uint64_t SEED = 1;
constexpr int AIRPORTS = 35000;
constexpr int FIXES = 250000;
constexpr int NAVAIDS = 25000;
constexpr int AIRWAY_SEGMENTS = 100000;
constexpr int WEATHER_STATIONS = 5000;

constexpr double OVERRIDDEN_REGIONAL_SHARE = 0.25;
constexpr double TRANSPARENT_SHARE = 0.3;

void writeDefaultAirports(const std::string& root, const std::vector<Airport>& airports) {
    AirportFile file(root + "Resources/default scenery/default apt dat/Earth nav data/apt.dat");
    for (const Airport& airport : airports) {
        file.add(airport, AirportFile::Surfaces::REAL);
    }
    file.finish();
}

void writeCustomScenery(const std::string& root, const std::vector<Airport>& airports, Random& random) {
    const std::string pack = "Custom Scenery/Global Airports/";
    TextFile list(root + "Custom Scenery/scenery_packs.ini");
    list.line("I\n1000 Version\nSCENERY\n\nSCENERY_PACK %s", pack.c_str());
    list.close();

    AirportFile file(root + pack + "Earth nav data/apt.dat");
    // Loops over copies, so the longer name appears only in the pack and the planned airports stay
    // unchanged for later writers.
    for (Airport airport : airports) {
        if (airport.kind == Airport::Kind::HUB ||
            (airport.kind == Airport::Kind::REGIONAL && random.chance(OVERRIDDEN_REGIONAL_SHARE))) {
            airport.name += " Intl";
            const bool transparent = random.chance(TRANSPARENT_SHARE);
            file.add(airport, transparent ? AirportFile::Surfaces::TRANSPARENT : AirportFile::Surfaces::REAL);
        }
    }
    file.finish();
}

void writeWeather(const std::string& root, const std::vector<Airport>& airports, int stations, Random& random) {
    static constexpr const char* SKIES[] = {"CAVOK", "9999 FEW035", "8000 -RA SCT012 BKN025", "3000 BR OVC004"};
    TextFile file(root + "METAR.rwx");
    for (const Airport& airport : airports) {
        // Airports without procedures are skipped before the count is touched, so the stations go
        // to the first airports that have them.
        if (!airport.hasProcedures() || stations-- <= 0) {
            continue;
        }
        const int windDirection = 10 * random.integer(1, 36);
        const int windSpeed = random.integer(2, 28);
        // With at least 5 here, the second value, 4 lower, stays positive and fits its two digits:
        // 5 gives 05/01.
        const int temperature = random.integer(5, 32);
        const int pressure = random.integer(990, 1035);
        file.line("2021/06/14 11:50\n%s 141150Z %03d%02dKT %s %02d/%02d Q%04d NOSIG\n", airport.id.c_str(),
                  windDirection, windSpeed, random.pick(SKIES), temperature, temperature - 4, pressure);
    }
    file.close();
}

} // namespace

void generateWorld(const std::string& folder, double scale) {
    // The negated form also rejects NaN, for which both comparisons are false.
    if (!(scale > 0 && scale <= 1)) {
        throw std::invalid_argument("The scale must be above 0 and at most 1");
    }
    std::filesystem::create_directories(folder);
    // Checked before anything is written, so that a new world doesn't mix with existing files.
    if (!std::filesystem::is_empty(folder)) {
        throw std::runtime_error("The folder is not empty: " + folder);
    }
    // Rounds to the nearest whole number: at a scale of 0.01, 35000 airports become 350.
    auto scaled = [scale](int count) { return static_cast<int>(std::lround(count * scale)); };
    const std::string root = folder + '/';
    const std::string navData = root + "Resources/default data/";

    Random random(SEED);
    Idents idents(random);
    const AirwayNetwork network(scaled(AIRWAY_SEGMENTS), random, idents);
    const std::vector<Airport> airports = planAirports(scaled(AIRPORTS), random, idents);

    writeDefaultAirports(root, airports);
    writeCustomScenery(root, airports, random);
    EnrouteFiles enroute(airports, network, random, idents);
    enroute.writeFixes(navData + "earth_fix.dat", scaled(FIXES));
    enroute.writeNavaids(navData + "earth_nav.dat", scaled(NAVAIDS));
    enroute.writeAirways(navData + "earth_awy.dat");
    for (const Airport& airport : airports) {
        // The same condition decides in writeFixes whether the terminal fixes named by these files
        // are listed. ProcedureFile has its own Random, so this loop draws nothing from the shared
        // one.
        if (airport.hasProcedures()) {
            ProcedureFile(navData + "CIFP/" + airport.id + ".dat", airport, network).write();
        }
    }
    writeWeather(root, airports, scaled(WEATHER_STATIONS), random);
}

} // namespace worldgen

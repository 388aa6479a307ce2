/*
 * Runs worldgen::generateWorld into temporary folders and judges the result in two ways: by the
 * raw files, and by loading them through xdata and querying the world. The tests that load share
 * loadSmallWorld, and routes are probed with hasRoute, which turns an exception into a yes or no.
 * Each test works in folders of its own, so no state passes between them.
 */
#include "worldgen/WorldGenerator.h"

#include "libxdata/XData.h"
#include "libxdata/routing/Route.h"
#include "support/Files.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace {

constexpr double SMALL_SCALE = 0.01;

// Keys are relative to root so that worlds in different folders can compare equal. The hashes
// serve only for comparing within one run, as std::hash may give other values in the next.
std::map<std::string, size_t> hashesByFile(const std::string& root) {
    std::map<std::string, size_t> hashes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            hashes[entry.path().lexically_relative(root)] = std::hash<std::string>()(test::readFile(entry.path()));
        }
    }
    return hashes;
}

// The folder object and the XData are locals that end here, so callers work only with what load()
// has put into the world.
std::shared_ptr<xdata::World> loadSmallWorld() {
    test::TempDir dir;
    worldgen::generateWorld(dir.path(), SMALL_SCALE);
    xdata::XData data(dir.path());
    data.discoverSceneries();
    data.load();
    return data.getWorld();
}

// Only a std::runtime_error counts as no route; an exception of another type escapes and fails the
// test.
bool hasRoute(const std::shared_ptr<xdata::Airport>& from, const std::shared_ptr<xdata::Airport>& to,
              xdata::AirwayLevel level) {
    xdata::Route route(from, to);
    route.setAirwayLevel(level);
    try {
        route.find();
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

TEST(WorldGenerator, WritesTheSameFilesOnEveryRun) {
    test::TempDir first, second;
    worldgen::generateWorld(first.path(), SMALL_SCALE);
    worldgen::generateWorld(second.path() + "new folder", SMALL_SCALE);

    const auto hashes = hashesByFile(first.path());
    EXPECT_THAT(hashes, testing::Contains(testing::Key("Resources/default data/CIFP/EDDH.dat")));
    EXPECT_EQ(hashes, hashesByFile(second.path() + "new folder"));
}

TEST(WorldGenerator, WritesNavaidsOfEveryRowType) {
    test::TempDir dir;
    worldgen::generateWorld(dir.path(), 2 * SMALL_SCALE);

    std::istringstream file(test::readFile(dir.path() + "Resources/default data/earth_nav.dat"));
    std::set<int> rowCodes;
    for (std::string line; std::getline(file, line);) {
        // atoi gives 0 for a line that doesn't start with a number, and the superset check below
        // ignores such extra codes.
        rowCodes.insert(std::atoi(line.c_str()));
    }
    EXPECT_THAT(rowCodes, testing::IsSupersetOf({2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16}));
}

TEST(WorldGenerator, OutputLoadsWithoutWarnings) {
    test::LogCapture log;
    const auto world = loadSmallWorld();
    EXPECT_THAT(log.lines(), testing::Each(testing::ContainsRegex("^[vi]: ")));
    EXPECT_EQ(log.count("Renaming runway"), 0);

    const xdata::World::Counts counts = world->countElements();
    EXPECT_EQ(counts.airports, 350u);
    EXPECT_EQ(counts.weatherReports, 50u);
    EXPECT_EQ(world->findAirportByID("EDDH")->getName(), "Hamburg Intl") << "the custom pack comes first";
}

TEST(WorldGenerator, AirwaysJoinEveryAirlineAirportOutsideNewZealand) {
    const auto world = loadSmallWorld();
    const auto hamburg = world->findAirportByID("EDDH");
    std::set<char> areas;
    world->forEachAirport([&](const std::shared_ptr<xdata::Airport>& airport) {
        if (!airport->hasControlTower()) {
            return;
        }
        const char area = airport->getID().front();
        areas.insert(area);
        for (auto level : {xdata::AirwayLevel::LOWER, xdata::AirwayLevel::UPPER}) {
            EXPECT_EQ(hasRoute(hamburg, airport, level), area != 'N') << "to " << airport->getID();
            EXPECT_EQ(hasRoute(airport, hamburg, level), area != 'N') << "from " << airport->getID();
        }
    });
    // This also guards the loop: without towered airports the expectations inside would never run,
    // and the set would be empty.
    EXPECT_THAT(areas, testing::IsSupersetOf({'E', 'F', 'K', 'N', 'S', 'Y', 'Z'}));
}

TEST(WorldGenerator, RefusesBadScalesAndFoldersInUse) {
    test::TempDir dir;
    // NaN fails every ordered comparison, so it would slip past a check that only rejects values
    // below or above the limits.
    for (double scale : {0.0, -1.0, 1.5, std::nan("")}) {
        EXPECT_THROW(worldgen::generateWorld(dir.path(), scale), std::invalid_argument) << scale;
    }
    const std::string weather = dir.write("METAR.rwx", "real weather");
    EXPECT_THROW(worldgen::generateWorld(dir.path(), SMALL_SCALE), std::runtime_error);
    EXPECT_EQ(test::readFile(weather), "real weather");
}

} // namespace

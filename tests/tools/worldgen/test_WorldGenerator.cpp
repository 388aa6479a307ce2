#include "worldgen/WorldGenerator.h"

#include "support/Files.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace {

constexpr double SMALL_SCALE = 0.01;

std::map<std::string, size_t> hashesByFile(const std::string& root) {
    std::map<std::string, size_t> hashes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            hashes[entry.path().lexically_relative(root)] = std::hash<std::string>()(test::readFile(entry.path()));
        }
    }
    return hashes;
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
        rowCodes.insert(std::atoi(line.c_str()));
    }
    EXPECT_THAT(rowCodes, testing::IsSupersetOf({2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16}));
}

TEST(WorldGenerator, RefusesBadScalesAndFoldersInUse) {
    test::TempDir dir;
    for (double scale : {0.0, -1.0, 1.5, std::nan("")}) {
        EXPECT_THROW(worldgen::generateWorld(dir.path(), scale), std::invalid_argument) << scale;
    }
    const std::string weather = dir.write("METAR.rwx", "real weather");
    EXPECT_THROW(worldgen::generateWorld(dir.path(), SMALL_SCALE), std::runtime_error);
    EXPECT_EQ(test::readFile(weather), "real weather");
}

} // namespace

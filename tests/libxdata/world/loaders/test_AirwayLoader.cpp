/*
 * Links fixes by airway segments and reads the links back as text, "T1>B" being airway T1 towards
 * B. Fixes and navaids must be loaded first, since segments refer to them by identifier, region
 * and point type. The tests cover directions and levels, namesakes, a bad level, and equal results
 * on one and on several threads.
 */
#include "libxdata/world/loaders/AirwayLoader.h"

#include "libxdata/world/loaders/FixLoader.h"
#include "libxdata/world/loaders/NavaidLoader.h"
#include "world/loaders/LoaderTest.h"

using namespace test;
using namespace xdata;
using AirwayLoading = LoaderTest;

TEST_F(AirwayLoading, ConnectsFixesInTheAllowedDirectionsOverSharedEdges) {
    load<FixLoader>("0 0 A ENRT ED\n0 0 B ENRT ED");
    // N links both ways, F only from the first point to the second, B only back. T1-T2 stands for
    // two airways, so A gets T1 twice, once for each level. The T4 rows name a point that was not
    // loaded and are dropped without a warning.
    load<AirwayLoader>("A ED 11 B ED 11 N 1 0 0 T1\nA ED 11 B ED 11 F 2 0 0 T1-T2\nA ED 11 B ED 11 B 1 0 0 T3\n"
                       "A ED 11 B EK 11 N 1 0 0 T4\nC ED 11 B ED 11 N 1 0 0 T4");

    EXPECT_EQ(connectionsOf("A"), "T1>B T1>B T2>B");
    EXPECT_EQ(connectionsOf("B"), "T1>A T3>A");
    const auto edge = [&](const char* id, size_t index) {
        return std::get<0>(world->findFixByRegionAndID("ED", id)->getConnections().at(index));
    };
    // The two directions of a segment share one edge object, not two equal ones.
    EXPECT_EQ(edge("A", 0), edge("B", 0));
    EXPECT_TRUE(edge("A", 0)->supportsLevel(AirwayLevel::LOWER));
    EXPECT_FALSE(edge("A", 1)->supportsLevel(AirwayLevel::LOWER));
    EXPECT_EQ(log.lines(), Lines{});
}

TEST_F(AirwayLoading, ChoosesAmongNamesakesByPointType) {
    load<FixLoader>("0 0 A ENRT ED");
    load<NavaidLoader>("2 0 0 0 339 25 0 HAM ENRT ED NDB\n3 0 0 0 11310 25 0 HAM ENRT ED VOR");
    // Type 3 picks the VOR and type 2 the NDB named HAM. A is found even under type 3, though it
    // is a plain fix without namesakes.
    load<AirwayLoader>("HAM ED 3 A ED 11 N 1 0 0 V1\nA ED 3 HAM ED 2 N 1 0 0 N1");

    EXPECT_EQ(connectionsOf("HAM", FixKind::VHF_NAVAID), "V1>A");
    EXPECT_EQ(connectionsOf("HAM", FixKind::NDB), "N1>A");
}

TEST_F(AirwayLoading, RejectsAnInvalidLevel) {
    load<FixLoader>("0 0 A ENRT ED");
    // Passed straight to the callback, so the level doesn't go through the reading of a file. Both
    // ends name an existing fix, so the error can't come from a missing one.
    const AirwayData record{"A", "ED", {}, "A", "ED", {}, {}, static_cast<AirwayLevel>(2), "T1"};
    EXPECT_EQ(errorOf([&] { AirwayLoader(world).onAirwayLoaded(record); }), "Invalid airway level");
}

TEST_F(AirwayLoading, ConnectsInTheFileOrderOnAnyNumberOfThreads) {
    std::string fixes;
    std::string segments;
    for (int i = 0; i < 3000; i++) {
        fixes += "0 0 F" + fields(i) + " ENRT ED\n";
        // Every segment leads to one of few fixes, so that the order of their connections shows.
        segments += "F" + fields(i) + " ED 11 F" + fields(i % 7) + " ED 11 N 1 0 0 T" + fields(i % 5) + "\n";
        if (i == 1500) {
            segments += "F1 ED 4 F2 ED 11 N 1 0 0 X1\n";
        }
    }
    const std::string file = dir.write("awy", HEADER + segments + "99\n");
    const auto loadOn = [&](unsigned threads) {
        // A fresh world for each run keeps the connections of the first run out of the second.
        world = std::make_shared<World>();
        load<FixLoader>(fixes);
        AirwayLoader(world).apply(AirwayLoader::read(file), threads);
        std::string connections;
        for (int i = 0; i < 7; i++) {
            connections += connectionsOf("F" + fields(i)) + "\n";
        }
        return connections;
    };
    const std::string oneThread = loadOn(1);
    EXPECT_EQ(loadOn(7), oneThread);
    // Each of the 3000 segments ends at one of F0 to F6 and leaves a connection there. Those with
    // i from 0 to 6 also start there, which adds 7.
    EXPECT_EQ(std::count(oneThread.begin(), oneThread.end(), '>'), 3000 + 7);
    const std::string warning = "w: Unknown segment type: 4 in line 1504 of " + file + ", skipping such rows";
    // One warning for each of the two reads of the same file.
    EXPECT_EQ(log.lines(), (Lines{warning, warning}));
}

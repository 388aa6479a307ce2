/*
 * Loads global and terminal fixes in one go and checks that terminal ones are found only through
 * their airport, while global ones are found by region.
 */
#include "libxdata/world/loaders/FixLoader.h"

#include "world/loaders/LoaderTest.h"

using namespace test;
using FixLoading = LoaderTest;

TEST_F(FixLoading, KeepsTerminalFixesToTheirAirport) {
    addAirport("EDHL", {});
    addAirport("EKCH", {});
    // Both global namesakes of A are kept, but of the two terminal ones at EDHL only the first,
    // 3,3. Rows for the unknown airport NONE vanish without a warning and must not affect the row
    // after them.
    load<xdata::FixLoader>("1 1 A ENRT ED\n2 2 A ENRT ED\n3 3 A EDHL ED\n4 4 A EDHL ED\n5 5 A NONE ED\n"
                           "6 6 B EKCH EK\n7 7 C NONE ED\n8 8 C EDHL ED\n9 9 D ENRT EK");

    EXPECT_EQ(describeFixes("A"), (Lines{"A 1,1", "A 2,2"}));
    const auto terminal = world->findAirportByID("EDHL")->getTerminalFix("A");
    EXPECT_EQ(describe(*terminal), "A 3,3");
    EXPECT_FALSE(terminal->isGlobalFix());
    // Fixes of one airport or region need not follow each other.
    const auto airportAndRegionOf = [&](const std::string& airport, const std::string& id) {
        const auto fix = world->findAirportByID(airport)->getTerminalFix(id);
        return fix ? describe(*fix) + " " + fix->getRegion()->getId() : "none";
    };
    EXPECT_EQ(airportAndRegionOf("EKCH", "B"), "B 6,6 EK");
    EXPECT_EQ(airportAndRegionOf("EDHL", "C"), "C 8,8 ED");
    EXPECT_EQ(airportAndRegionOf("EDHL", "B"), "none");
    EXPECT_TRUE(world->findFixByRegionAndID("EK", "D"));
    EXPECT_EQ(log.lines(), Lines{});
}

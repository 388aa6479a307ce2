#include "libxdata/world/loaders/FixLoader.h"

#include "world/loaders/LoaderTest.h"

using namespace test;
using FixLoading = LoaderTest;

TEST_F(FixLoading, KeepsTerminalFixesToTheirAirport) {
    addAirport("EDHL", {});
    load<xdata::FixLoader>("1 1 A ENRT ED\n2 2 A ENRT ED\n3 3 A EDHL ED\n4 4 A EDHL ED\n5 5 A NONE ED");

    EXPECT_EQ(describeFixes("A"), (Lines{"A 1,1", "A 2,2"}));
    const auto terminal = world->findAirportByID("EDHL")->getTerminalFix("A");
    EXPECT_EQ(describe(*terminal), "A 3,3");
    EXPECT_FALSE(terminal->isGlobalFix());
    EXPECT_EQ(log.lines(), Lines{});
}

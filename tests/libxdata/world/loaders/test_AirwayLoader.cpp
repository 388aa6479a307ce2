#include "libxdata/world/loaders/AirwayLoader.h"

#include "libxdata/world/loaders/FixLoader.h"
#include "libxdata/world/loaders/NavaidLoader.h"
#include "world/loaders/LoaderTest.h"

using namespace test;
using namespace xdata;
using AirwayLoading = LoaderTest;

TEST_F(AirwayLoading, ConnectsFixesInTheAllowedDirectionsOverSharedEdges) {
    load<FixLoader>("0 0 A ENRT ED\n0 0 B ENRT ED");
    load<AirwayLoader>("A ED 11 B ED 11 N 1 0 0 T1\nA ED 11 B ED 11 F 2 0 0 T1-T2\nA ED 11 B ED 11 B 1 0 0 T3\n"
                       "A ED 11 B EK 11 N 1 0 0 T4\nC ED 11 B ED 11 N 1 0 0 T4");

    EXPECT_EQ(connectionsOf("A"), "T1>B T1>B T2>B");
    EXPECT_EQ(connectionsOf("B"), "T1>A T3>A");
    const auto edge = [&](const char* id, size_t index) {
        return std::get<0>(world->findFixByRegionAndID("ED", id)->getConnections().at(index));
    };
    EXPECT_EQ(edge("A", 0), edge("B", 0));
    EXPECT_TRUE(edge("A", 0)->supportsLevel(AirwayLevel::LOWER));
    EXPECT_FALSE(edge("A", 1)->supportsLevel(AirwayLevel::LOWER));
    EXPECT_EQ(log.lines(), Lines{});
}

TEST_F(AirwayLoading, ChoosesAmongNamesakesByPointType) {
    load<FixLoader>("0 0 A ENRT ED");
    load<NavaidLoader>("2 0 0 0 339 25 0 HAM ENRT ED NDB\n3 0 0 0 11310 25 0 HAM ENRT ED VOR");
    load<AirwayLoader>("HAM ED 3 A ED 11 N 1 0 0 V1\nA ED 3 HAM ED 2 N 1 0 0 N1");

    EXPECT_EQ(connectionsOf("HAM", FixKind::VHF_NAVAID), "V1>A");
    EXPECT_EQ(connectionsOf("HAM", FixKind::NDB), "N1>A");
}

TEST_F(AirwayLoading, RejectsAnInvalidLevel) {
    load<FixLoader>("0 0 A ENRT ED");
    const AirwayData record{"A", "ED", {}, "A", "ED", {}, {}, static_cast<AirwayLevel>(2), "T1"};
    EXPECT_EQ(errorOf([&] { AirwayLoader(world).onAirwayLoaded(record); }), "Invalid airway level");
}

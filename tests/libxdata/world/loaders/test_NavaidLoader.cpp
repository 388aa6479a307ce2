/*
 * Loads navaid rows and checks which of them end up on the same fix, and which localizer each
 * runway gets. The latitude in a description tells which row or fix supplied the position.
 * Airports and fixes must exist before the navaids, which attach to them.
 */
#include "libxdata/world/loaders/NavaidLoader.h"

#include "libxdata/world/loaders/FixLoader.h"
#include "world/loaders/LoaderTest.h"

using namespace test;
using testing::ElementsAre;
using testing::MatchesRegex;
using xdata::NavaidLoader;
using NavaidLoading = LoaderTest;

TEST_F(NavaidLoading, SharesFixesAmongTheNavaidsOfOneStation) {
    const auto row = [](int code, int latitude) {
        // A localizer takes the word after the region as its runway, so "n k" leaves it the name
        // "k", while other kinds keep both words.
        return fields(code) + " " + fields(latitude) + " 0 0 " + (code == 2 ? "362" : "11630") +
               " 40 2 X ENRT ED n k\n";
    };
    const std::string ndb = " NDB(362 kHz|n k|40)";
    const std::string vor = " VOR(116.30 MHz|n k|40|2)";
    const std::string ils = " ILS(116.30 MHz|k|40|2|nan)";
    const std::string dme = " DME(116.30 MHz|n k|40|paired)";
    const struct {
        std::string fixes, navaids;
        // A DME of code 12 joins the VOR or ILS of its name and keeps that fix's position: rows at
        // 1 and 2 give one fix at 1,0. An NDB never shares with a VOR or DME here, so 9,0 goes to
        // the NDB and the VOR gets a new fix at 2,0. With VORs at 1 and 5, the DME at 5 joins the
        // second. A fix in EK is no match for a navaid in ED.
        Lines expected;
    } cases[] = {
        {"", row(3, 1) + row(12, 2), {"X 1,0" + vor + dme}},
        {"", row(13, 1) + row(2, 2), {"X 1,0 DME(116.30 MHz|n k|40|single)", "X 2,0" + ndb}},
        {"", row(3, 1) + row(2, 2), {"X 1,0" + vor, "X 2,0" + ndb}},
        {"9 0 X ENRT ED", row(2, 1) + row(3, 2) + row(12, 3), {"X 9,0" + ndb, "X 2,0" + vor + dme}},
        {"9 0 X ENRT EK", row(7, 1), {"X 1,0"}},
        {"", row(4, 1) + row(6, 2) + row(7, 3) + row(12, 4), {"X 1,0" + ils + dme}},
        {"", row(2, 1) + row(2, 2), {"X 1,0" + ndb, "X 2,0" + ndb}},
        {"", row(3, 1) + row(3, 5) + row(12, 5), {"X 1,0" + vor, "X 5,0" + vor + dme}},
    };
    for (const auto& c : cases) {
        world = std::make_shared<xdata::World>();
        load<xdata::FixLoader>(c.fixes);
        load<NavaidLoader>(c.navaids);
        EXPECT_EQ(describeFixes("X"), c.expected) << c.navaids;
    }
}

TEST_F(NavaidLoading, GivesEachRunwayEndItsOwnLocalizer) {
    // The second row names 27L where the airport has 26L; the lookup renames that runway, which is
    // why it is found as 27L below.
    addAirport("EDHL", {"09R", "26L"});
    load<NavaidLoader>("4 1 1 0 11030 18 90 IHL EDHL ED 09R ILS-cat-II\n5 2 2 0 10990 18 270 IHL EDHL ED 27L LOC");

    const auto airport = world->findAirportByID("EDHL");
    EXPECT_EQ(describe(*airport->getRunwayByName("09R")->getILSData()), "IHL 1,1 ILS(110.30 MHz|ILS-cat-II|18|90|nan)");
    EXPECT_EQ(describe(*airport->getRunwayByName("27L")->getILSData()), "IHL 2,2 LOC(109.90 MHz|LOC|18|270|nan)");
}

TEST_F(NavaidLoading, KeepsALocalizerWhoseRunwayIsUnknown) {
    addAirport("EDHL", {"09"});
    // Runway 18 is too far from 09 to be a renamed one. IB names no runway, so the number
    // conversion fails with "stoi". IC belongs to an airport that doesn't exist and draws no
    // warning.
    load<NavaidLoader>("4 1 1 0 11030 18 0 IA EDHL ED 18 ILS\n77 1 1 0 0 0 0 X ENRT ED\n"
                       "4 1 1 0 11030 18 0 IB EDHL ED\n4 1 1 0 11030 18 0 IC NONE ED 18 ILS");

    // Warnings of the reading and of the linking come in the order of the lines.
    EXPECT_THAT(log.lines(), ElementsAre("w: Can't parse navaid IA: Unknown runway 18 for airport EDHL",
                                         MatchesRegex("w: Unknown navAid type: 77 in line 4 of .*, skipping such rows"),
                                         "w: Can't parse navaid IB: stoi"));
    // The failed link to a runway doesn't cost the navaid itself: all three stay in the world as
    // localizers.
    for (const char* id : {"IA", "IB", "IC"}) {
        EXPECT_TRUE(world->findFixByRegionAndID("ED", id)->getILSLocalizer()) << id;
    }
}

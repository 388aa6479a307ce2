/*
 * Checks what an airport derives from the parts added to it: position and bounding box, first
 * station to call, summary of landing points, and lookup of fixes and runways. Most tests grow one
 * airport step by step and compare after each step, so the order of the additions matters. The
 * last one uses a new airport for each case, because a lookup may rename a runway.
 */
#include "libxdata/world/Airport.h"

#include "Describe.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace test;
using namespace xdata;

namespace {

// Returns the runway so that a test can change it after adding it; the airport shares the object
// and sees the change. The default location is invalid and counts for neither position nor box.
std::shared_ptr<Runway> addRunway(Airport& airport, const std::string& name, const Location& location = {}) {
    auto runway = std::make_shared<Runway>(name);
    runway->setLocation(location);
    airport.addRunway(runway);
    return runway;
}

void addHelipad(Airport& airport, const std::string& name, const Location& location) {
    const auto helipad = std::make_shared<Heliport>(name);
    helipad->setLocation(location);
    airport.addHeliport(helipad);
}

std::string positionAndBox(const Airport& airport) {
    // The box is given as its greatest latitude with least longitude, then its least latitude with
    // greatest longitude.
    return fields(describe(airport.getLocation()), describe(airport.getLocationUpLeft()),
                  describe(airport.getLocationDownRight()));
}

TEST(Airport, TakesPositionAndBoxFromDatumRunwaysOrHelipads) {
    Airport airport("X");
    EXPECT_EQ(positionAndBox(airport), "nan,nan|nan,nan|nan,nan");

    addHelipad(airport, "H2", {8, 8});
    addHelipad(airport, "H1", {9, 9});
    // H1 comes first by name, though added later, and the box holds it alone.
    EXPECT_EQ(positionAndBox(airport), "9,9|9,9|9,9");

    addRunway(airport, "27", {1, 4});
    addRunway(airport, "09", {2, 3});
    addRunway(airport, "36");
    // Runways displace helipads. The position is that of 09, first by name; the box spans
    // latitudes 1 to 2 and longitudes 3 to 4, and 36 has no location to add.
    EXPECT_EQ(positionAndBox(airport), "2,3|2,3|1,4");

    addRunway(airport, "09", {-1, -1});
    EXPECT_EQ(positionAndBox(airport), "2,3|2,-1|-1,4") << "a repeated name only extends the box";

    // A datum overrides the runways and restarts the box at its own point, so only 18, added
    // afterwards, extends it.
    airport.setLocation({5, 5});
    addRunway(airport, "18", {6, 7});
    EXPECT_EQ(positionAndBox(airport), "5,5|6,5|5,7");
}

TEST(Airport, NamesTheMostUsefulStationFirst) {
    using Kind = Airport::ATCFrequency;
    Airport airport("X");
    EXPECT_EQ(airport.getInitialATCContactInfo(), "");

    const std::pair<Kind, std::string> leastUsefulFirst[] = {
        {Kind::GND, "GND"},     {Kind::CLD, "CLD"}, {Kind::DEP, "DEP"},       {Kind::APP, "APP"},
        {Kind::UNICOM, "UCOM"}, {Kind::TWR, "TWR"}, {Kind::RECORDED, "ATIS"},
    };
    for (const auto& [kind, label] : leastUsefulFirst) {
        // Asked before the kind is added, so it first holds in the last round, after TWR came in
        // the round before.
        EXPECT_EQ(airport.hasControlTower(), kind == Kind::RECORDED);
        airport.addATCFrequency(kind, {11830, 2, Frequency::Unit::MHZ, ""});
        // A second frequency of the same kind must not replace the first, so 118.30 stays in the
        // result.
        airport.addATCFrequency(kind, {12000, 2, Frequency::Unit::MHZ, ""});
        EXPECT_EQ(airport.getInitialATCContactInfo(), label + "-118.30");
    }
}

TEST(Airport, SummarisesItsLandingPoints) {
    Airport airport("X");
    const auto summary = [&] {
        return fields(airport.hasOnlyHeliports(), airport.hasOnlyWaterRunways(), airport.hasHardRunway(),
                      airport.getLongestRunwayLength());
    };
    EXPECT_EQ(summary(), "0|0|0|0");
    addHelipad(airport, "H1", {});
    EXPECT_EQ(summary(), "1|0|0|0");
    // A helipad doesn't stop the airport from having only water runways, and a runway without a
    // length leaves the longest at 0.
    addRunway(airport, "27")->setSurfaceType(Runway::SurfaceType::WATER);
    EXPECT_EQ(summary(), "0|1|0|0");
    // With its surface not set, this runway ends "only water" yet doesn't count as hard; a
    // transparent one does.
    addRunway(airport, "09")->setLength(900);
    EXPECT_EQ(summary(), "0|0|0|900");
    addRunway(airport, "18")->setSurfaceType(Runway::SurfaceType::TRANSPARENT);
    EXPECT_EQ(summary(), "0|0|1|900");
}

TEST(Airport, FilesTerminalFixesAndProceduresUnderTheirFirstIdentifier) {
    Airport airport("X");
    std::map<std::string, std::shared_ptr<Fix>> firsts;
    for (const auto& [id, latitude] :
         std::vector<std::pair<std::string, double>>{{"C", 1}, {"A", 2}, {"B", 3}, {"A", 4}, {"AB", 5}, {"C", 6}}) {
        auto fix = std::make_shared<Fix>(nullptr, id, Location(latitude, 0));
        // Keeps the first fix of each identifier, as the airport should; the differing latitudes
        // tell repeats apart.
        firsts.try_emplace(id, fix);
        airport.addTerminalFix(fix);
    }
    Lines listed;
    airport.forEachTerminalFix([&](const auto& fix) { listed.push_back(describe(*fix)); });
    EXPECT_EQ(listed, (Lines{"A 2,0", "AB 5,0", "B 3,0", "C 1,0"}));
    for (const auto& [id, fix] : firsts) {
        EXPECT_EQ(airport.getTerminalFix(id), fix) << id;
    }
    // AA would sort between A and AB, and D after the last entry, so both kinds of miss are
    // covered.
    EXPECT_EQ(airport.getTerminalFix("AA"), nullptr);
    EXPECT_EQ(airport.getTerminalFix("D"), nullptr);
    EXPECT_EQ(airport.countTerminalFixes(), 4u);

    for (const char* id : {"S2", "S1", "S2"}) {
        airport.addSID(std::make_shared<SID>(id));
        airport.addSTAR(std::make_shared<STAR>(id));
    }
    airport.addApproach(std::make_shared<Approach>("S1"));
    // Two SIDs, two STARs and one approach: repeats of S2 don't count, but S1 counts once for each
    // kind.
    EXPECT_EQ(airport.countProcedures(), 5u);
}

TEST(Airport, RenamesARunwayOfACloseNumber) {
    const struct {
        Lines ends;
        std::string sought, renamed, error;
    } cases[] = {
        {{"09"}, "10", "09", ""},
        {{"09"}, "12", "09", ""},
        {{"09"}, "13", "", ""},
        {{"36"}, "01", "36", ""},
        {{"02"}, "35", "02", ""},
        {{"36"}, "05", "", ""},
        {{"", "09", "09R", "09L"}, "10L", "09L", ""},
        {{"09L"}, "10", "", ""},
        {{"09", "08"}, "10", "08", ""},
        {{"09"}, "ILS", "", "stoi"},
        {{"09"}, "", "", "stoi"},
        {{"H1"}, "10", "", "stoi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sought + " among " + testing::PrintToString(c.ends));
        const LogCapture log;
        Airport airport("X");
        for (const auto& name : c.ends) {
            addRunway(airport, name);
        }
        // Must be looked up before the call below, after which the old name finds nothing.
        const auto expected = c.renamed.empty() ? nullptr : airport.getRunwayByName(c.renamed);

        // When the lookup throws, the inner comparison isn't reached and the error text alone
        // decides.
        EXPECT_EQ(errorOf([&] { EXPECT_EQ(airport.getRunwayAndFixName(c.sought), expected); }), c.error);
        EXPECT_EQ(airport.getRunwayByName(c.sought), expected);
        if (expected) {
            EXPECT_EQ(expected->getID(), c.sought);
            EXPECT_FALSE(airport.getRunwayByName(c.renamed));
            // The second lookup finds the new name directly, so the log holds a single renaming.
            EXPECT_EQ(airport.getRunwayAndFixName(c.sought), expected);
            EXPECT_EQ(log.lines(), Lines{"i: Renaming runway " + c.renamed + " to " + c.sought +
                                         " for airport X due to newer nav data"});
        }
    }
}

} // namespace

/*
 * Feeds airport rows to the loader and compares the resulting airports, as text, with the expected
 * landing points, stations and warnings. Runway rows come from a helper that spaces the ends
 * evenly, so one length fits the valid pairs. The tests cover a plain load, faulty records, a
 * second definition of a known airport and a cancelled load.
 */
#include "libxdata/world/loaders/AirportLoader.h"

#include "world/loaders/LoaderTest.h"

using namespace test;
using testing::ElementsAre;
using testing::MatchesRegex;
using xdata::AirportLoader;

namespace {

// Each end lies 3000 m north of the one before; the first has a threshold displaced by 150 m.
std::string runwayRow(int surface, const Lines& ends) {
    std::string row = "100 45 " + fields(surface) + " 0 0.25 0 0 0";
    for (size_t i = 0; i < ends.size(); i++) {
        // A degree of latitude is about 111195 m on a sphere of radius 6371000 m, so 0.0269796
        // degrees make 3000 m. Less the 150 m of the displaced threshold, both ends of a pair get
        // the length 2850.
        row += " " + ends[i] + " " + fields(i * 0.0269796) + " 0 " + (i == 0 ? "150" : "0") + " 0 0 0 0 0";
    }
    return row + "\n";
}

class AirportLoading : public LoaderTest {
protected:
    // The lookup creates an airport that is missing, so use findAirportByID to test whether one
    // exists.
    Lines describeAirport(const std::string& id) const { return describe(*world->findOrCreateAirport(id)); }
};

TEST_F(AirportLoading, BuildsAnAirportFromItsRows) {
    load<AirportLoader>("1 53 0 0 A Alpha\n1302 datum_lat 1\n1302 datum_lon 2\n1302 region_code ED\n"
                        "1302 country Germany\n54 11830 Tower\n1054 118305 Tower 2\n1050 119005 Info\n" +
                        runwayRow(2, {"36", "18"}) + "17 9 0 0 B Pad\n1302 region_code ED\n102 H1 3 4");

    EXPECT_THAT(describeAirport("A"),
                ElementsAre("A|Alpha|53|1,2", "RECORDED|119.005|Info", "TWR|118.30|Tower", "TWR|118.305|Tower 2",
                            "18|Concrete|45|2850", "36|Concrete|45|2850", "36/18"));
    EXPECT_THAT(describeAirport("B"), ElementsAre("B|Pad|9|3,4"));
    EXPECT_EQ(world->findOrCreateRegion("ED")->getName(), "Germany");
    EXPECT_EQ(log.lines(), Lines{});
}

TEST_F(AirportLoading, WarnsOfAirportsWithoutPositionAndRunwaysWithoutTwoEnds) {
    // LOST has a datum latitude but no longitude, and no landing point to stand in for it. A takes
    // its position 0,0 from its runway; with three ends none has an opposite, hence the length nan
    // and no pair.
    load<AirportLoader>("1 0 0 0 LOST\n1302 datum_lat 1\n1 0 0 0 A\n" + runwayRow(1, {"1", "2", "3"}) +
                        runwayRow(1, {}));

    EXPECT_FALSE(world->findAirportByID("LOST"));
    EXPECT_THAT(describeAirport("A"),
                ElementsAre("A||0|0,0", "1|Asphalt|45|nan", "2|Asphalt|45|nan", "3|Asphalt|45|nan"));
    // The pattern leaves the source line in the message open, so edits to the loader don't break
    // the test.
    EXPECT_THAT(
        log.lines(),
        ElementsAre("w: Airport LOST has no location or landing points, discarding",
                    MatchesRegex("w: AirportLoader.cpp::onAirportLoaded\\(\\):[0-9]+ A has runway with 3 ends!"),
                    testing::EndsWith("A has runway with 0 ends!")));
}

TEST_F(AirportLoading, TakesOnlyTheSurfacesOfTransparentRunwaysFromALaterDefinition) {
    load<AirportLoader>("1 1 0 0 A Custom\n" + runwayRow(15, {"09", "27"}) + runwayRow(15, {"10", "28"}) +
                        runwayRow(2, {"18", "36"}));
    // 09 and 27 were transparent and take Asphalt; 27 then takes Gravel from the next row, while
    // 18 stays Concrete. The row of surface 15 does not turn 09 back. Name, elevation, tower and
    // the new runway 01/19 are ignored.
    load<AirportLoader>("1 2 0 0 A Default\n54 11830 Tower\n" + runwayRow(1, {"09", "27"}) +
                        runwayRow(5, {"27", "18"}) + runwayRow(15, {"09", "10"}) + runwayRow(1, {"01", "19"}));

    EXPECT_THAT(describeAirport("A"),
                ElementsAre("A|Custom|1|0,0", "09|Asphalt|45|2850", "10|Hard?|45|2850", "18|Concrete|45|2850",
                            "27|Gravel|45|2850", "28|Hard?|45|2850", "36|Concrete|45|2850", "09/27", "10/28", "18/36"));
}

TEST_F(AirportLoading, FinishesTheCurrentRecordWhenCancelled) {
    world->cancelLoading();
    // Both airports have a helipad, so B can't be absent merely for want of a position.
    EXPECT_EQ(errorOf([&] { load<AirportLoader>("1 0 0 0 A\n102 H 1 2\n1 0 0 0 B\n102 H 1 2"); }), "Cancelled");
    EXPECT_TRUE(world->findAirportByID("A"));
    EXPECT_FALSE(world->findAirportByID("B"));
}

} // namespace

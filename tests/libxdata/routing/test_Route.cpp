/*
 * Checks what Route adds to a bare search: which procedures and airways it may use, how its legs
 * read in full and in short, and what it keeps between searches. The first tests build a small
 * graph from text, call find and compare the legs as text, in one case with a plain reference
 * search on random graphs. The last two load the test simulator folder and so cover airports
 * joined by real file data. A Route starts at the lower level, and a change of level shows at the
 * next find.
 */
#include "libxdata/routing/Route.h"

#include "TestGraph.h"
#include "libxdata/XData.h"
#include "support/Files.h"

#include <gmock/gmock.h>

#include <random>
#include <set>
#include <type_traits>

namespace {

using namespace xdata;
using test::describeFull;
using test::describeShort;
using test::TestGraph;

// One degree of a great circle on a sphere of radius 6371 km: 2 * pi * 6371000 / 360.
constexpr double METRES_PER_DEGREE = 111194.93;

// Checked at compile time, so a Route that becomes copyable or movable breaks the build of this
// test.
static_assert(!std::is_copy_constructible_v<Route> && !std::is_move_constructible_v<Route>);
static_assert(!std::is_copy_assignable_v<Route> && !std::is_move_assignable_v<Route>);

// All but FAR lie on the equator, so distances there are differences of longitude. P to T is 3
// degrees over Q but about 5.1 over FAR, so in the first case below the lower level takes FAR only
// because U1 is closed to it.
const std::vector<TestGraph::Node> NODES = {{"DEP", 0, 0}, {"P", 0, 1},       {"Q", 0, 2},   {"R", 0, 3},
                                            {"T", 0, 4},   {"OTHER", 0, 2.5}, {"FAR", 2, 2}, {"ARR", 0, 5}};

// Gives either the route or the message of the exception, so that one table column can hold both
// outcomes.
std::string findShort(Route& route) {
    try {
        route.find();
        return describeShort(route);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
}

TEST(Route, UsesItsOwnProceduresAndTheAirwaysOfItsLevel) {
    // The expected texts are short forms: legs in a row on the same edge merge, so P W1 FAR W1 T
    // reads P W1 T. An edge taken up again after another one is named again, as in U1 Q U2 T U1.
    const struct {
        const char* name;
        std::vector<std::string> paths;
        const char* lower;
        const char* upper;
    } cases[] = {
        {"each level has its airway",
         {"DEP SID1 P W1 FAR W1 T STAR1 ARR", "P U1 Q U1 T"},
         "- DEP SID1 P W1 T STAR1 ARR",
         "- DEP SID1 P U1 T STAR1 ARR"},
        {"no change of level", {"DEP SID1 P W1 Q U1 T STAR1 ARR"}, "No route found", "No route found"},
        {"procedures alone", {"DEP SID1 Q STAR1 ARR"}, "- DEP SID1 Q STAR1 ARR", "- DEP SID1 Q STAR1 ARR"},
        {"no short cut through an airport",
         {"DEP SID1 P STAR2 OTHER SID2 T STAR1 ARR", "P U1 FAR U1 T"},
         "No route found",
         "- DEP SID1 P U1 T STAR1 ARR"},
        {"no foreign departure", {"DEP SID1 P W1 OTHER SID2 T STAR1 ARR"}, "No route found", "No route found"},
        {"one airway", {"DEP W1 P W1 Q W1 ARR"}, "- DEP W1 ARR", "No route found"},
        {"an airway joined twice", {"DEP U1 P U1 Q U2 R U2 T U1 ARR"}, "No route found", "- DEP U1 Q U2 T U1 ARR"},
        // The same length either way: the later connection wins.
        {"airway, then procedure to one node", {"DEP SID1 P", "P W1 ARR", "P STAR1 ARR"}, "- DEP SID1 P STAR1 ARR",
         "- DEP SID1 P STAR1 ARR"},
        {"procedure, then airway to one node", {"DEP SID1 P", "P STAR1 ARR", "P W1 ARR"}, "- DEP SID1 P W1 ARR",
         "- DEP SID1 P STAR1 ARR"},
        {"upper, then lower airway to one node", {"DEP SID1 P", "P U1 ARR", "P W1 ARR"}, "- DEP SID1 P W1 ARR",
         "- DEP SID1 P U1 ARR"},
    };
    for (const auto& c : cases) {
        const TestGraph graph(NODES, c.paths);
        Route route(graph["DEP"], graph["ARR"]);
        // No level has been set yet, so this column also checks that the lower one is the default.
        EXPECT_EQ(findShort(route), c.lower) << c.name;
        // The same object searches again, so legs found at the lower level must give way to the
        // new ones.
        route.setAirwayLevel(AirwayLevel::UPPER);
        EXPECT_EQ(findShort(route), c.upper) << c.name;
    }
}

TEST(Route, AgreesWithAPlainSearchOnRandomGraphs) {
    constexpr unsigned NODES = 30;
    const std::string edges[] = {"SID1", "SID2", "STAR1", "W1", "W2", "U1", "U2"};
    std::set<std::string> outcomes;

    for (unsigned seed = 0; seed < 100; ++seed) {
        std::mt19937 random(seed);
        std::vector<TestGraph::Node> nodes;
        for (unsigned i = 0; i < NODES; ++i) {
            // Thirty nodes share 25 positions, latitudes -2 to 2 and longitudes 0 to 4, so equal
            // distances are common and the rules for ties get tested. Subtracting 2.0, a double,
            // keeps the unsigned remainder from wrapping below zero.
            nodes.push_back({std::to_string(i), random() % 5 - 2.0, random() % 5 * 1.0});
        }
        TestGraph graph(nodes, {});
        // Each node gets 2 to 5 outgoing edges, depending on the seed: seed 0 makes 60 edges, seed
        // 3 makes 150.
        for (unsigned i = 0; i < NODES * (2 + seed % 4); ++i) {
            graph.addPath(nodes[i % NODES].id + " " + edges[random() % std::size(edges)] + " " +
                          nodes[random() % NODES].id);
        }

        const auto& start = graph["0"];
        // Goals 1, 8, 15, 22 and 29, each at both levels, give ten comparisons a seed.
        for (unsigned goal = 1; goal < NODES; goal += 7) {
            const auto& destination = graph[nodes[goal].id];
            for (const AirwayLevel level : {AirwayLevel::LOWER, AirwayLevel::UPPER}) {
                // States the rule of Route a second time, apart from its own code: a procedure
                // counts only if it ends at the destination or at a node that the start connects
                // to directly, and an airway only if it has the level.
                const auto allows = [&](const std::shared_ptr<NavEdge>& edge, const std::shared_ptr<NavNode>& node) {
                    return edge->isProcedure() ? node == destination || start->isConnectedTo(node)
                                               : edge->supportsLevel(level);
                };
                const std::string expected = test::referenceSearch(start, destination, 0, allows);
                Route route(start, destination);
                route.setAirwayLevel(level);
                // The call of findShort fills the route, so it has to come before describeFull.
                // The full form is compared because the short one would hide differing nodes along
                // one airway.
                const std::string found = findShort(route) == test::NO_ROUTE ? test::NO_ROUTE : describeFull(route);
                // A Route begins with a leg for its start, without an edge, which the reference
                // leaves out: "W1 8" there is "- 0 W1 8" here.
                ASSERT_EQ(found, expected == test::NO_ROUTE ? expected : "- 0 " + expected) << "seed " << seed;
                outcomes.insert(expected);
            }
        }
    }
    // Without these two checks the comparison could pass on graphs where nearly all searches end
    // alike.
    EXPECT_THAT(outcomes, testing::Contains(test::NO_ROUTE));
    EXPECT_GT(outcomes.size(), 100u) << "the graphs are too sparse to compare routes";
}

// Before any search there is one leg, the start. The short form still names a first and a last
// node, hence DEP twice.
TEST(Route, HasNoLegsUntilFoundAndKeepsThemWhenASearchFails) {
    const TestGraph graph(NODES, {"DEP SID1 Q W1 P W1 T STAR1 ARR"});
    Route route(graph["DEP"], graph["ARR"]);
    EXPECT_EQ(route.getStart(), graph["DEP"]);
    EXPECT_EQ(route.getDestination(), graph["ARR"]);
    EXPECT_EQ(describeFull(route), "- DEP");
    EXPECT_EQ(describeShort(route), "- DEP - DEP");
    EXPECT_EQ(route.getRouteDistance(), 0);

    route.find();
    // W1 is a lower airway, so the second search must fail. It has to leave the legs of the first
    // one in place, which the checks below read.
    route.setAirwayLevel(AirwayLevel::UPPER);
    EXPECT_THROW(route.find(), std::runtime_error);

    EXPECT_EQ(describeFull(route), "- DEP SID1 Q W1 P W1 T STAR1 ARR");
    EXPECT_NEAR(route.getDirectDistance(), 5 * METRES_PER_DEGREE, 1);
    // DEP to Q is 2 degrees, back to P 1, on to T 3 and to ARR 1, which makes 7 against 5 in a
    // straight line.
    EXPECT_NEAR(route.getRouteDistance(), 7 * METRES_PER_DEGREE, 1);
}

// The loop over P is there to be ignored: start and destination are the same node, so the route
// must not leave it.
TEST(Route, ToItsOwnStartIsOneLegWithoutAnEdge) {
    const TestGraph graph(NODES, {"DEP SID1 P STAR1 DEP"});
    Route route(graph["DEP"], graph["DEP"]);
    route.find();

    EXPECT_EQ(describeFull(route), "- DEP - DEP");
    EXPECT_EQ(describeShort(route), "- DEP - DEP");
    EXPECT_EQ(route.getDirectDistance(), 0);
    EXPECT_EQ(route.getRouteDistance(), 0);
}

TEST(Route, JoinsTheAirportsOfTheSimulatorFolder) {
    XData data(test::testdataDir() + "xplane/");
    data.discoverSceneries();
    data.load();
    const auto world = data.getWorld();

    const struct {
        const char* departure;
        const char* arrival;
        AirwayLevel level;
        const char* expected;
    } cases[] = {
        {"EDHL", "EDDF", AirwayLevel::LOWER, "- EDHL ALOS2B ALOSI T30 WRB T41 KERAX L25L EDDF"},
        {"EDHL", "EDDF", AirwayLevel::UPPER, "- EDHL LUB1A LUB UL1 KERAX L25L EDDF"},
        {"EDDF", "EDHL", AirwayLevel::UPPER, "- EDDF MARU1F MARUN UN2 LUB I07 EDHL"},
        {"EDDF", "EDDH", AirwayLevel::LOWER, "- EDDF MARU1F MARUN T30 NOLGO HAM2A EDDH"},
        {"EDDH", "EDHL", AirwayLevel::LOWER, "- EDDH HAM1C BOGMU BOGM1A EDHL"},
        {"EDHL", "EDHB", AirwayLevel::LOWER, "No route found"},
        {"EDHB", "EDHL", AirwayLevel::LOWER, "No route found"},
    };
    for (const auto& c : cases) {
        Route route(world->findAirportByID(c.departure), world->findAirportByID(c.arrival));
        route.setAirwayLevel(c.level);
        EXPECT_EQ(findShort(route), c.expected) << c.departure << " to " << c.arrival;
        // The airway network has parts that nothing joins: a search between two of them ends before it begins.
        const bool isUnreachable = std::string(c.expected) == "No route found";
        // Compares two conditions, so it checks both ways: an unreachable pair expands no node,
        // and a reachable pair expands at least one. The count belongs to the search that
        // findShort has just run.
        EXPECT_EQ(route.getExpandedNodeCount() == 0, isUnreachable) << c.departure << " to " << c.arrival;
    }
}

TEST(Route, AConnectionAddedAfterTheLoadCanJoinPartsOfTheNetwork) {
    XData data(test::testdataDir() + "xplane/");
    data.discoverSceneries();
    data.load();
    const auto world = data.getWorld();
    const auto departure = world->findAirportByID("EDHL");
    const auto arrival = world->findAirportByID("EDHB");
    Route route(departure, arrival);
    EXPECT_EQ(findShort(route), "No route found");

    // Nothing but XData's own reloads may change the world while its search graph is made.
    data.waitForSearchGraph();
    // Borrows an edge that already leaves EDHL. The new connection ends at the destination, so a
    // procedure may be used for it.
    const auto departureRoute = std::get<0>(departure->getConnections().front());
    departure->connectTo(departureRoute, arrival);
    EXPECT_EQ(findShort(route), "- EDHL " + departureRoute->getID() + " EDHB");
    // Registering the nodes again must neither drop the added connection nor change the answer.
    world->registerNavNodes();
    EXPECT_EQ(findShort(route), "- EDHL " + departureRoute->getID() + " EDHB");
}

} // namespace

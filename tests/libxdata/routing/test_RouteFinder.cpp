/*
 * Checks the search itself, without the rules of Route: its choice among ways of different or
 * equal cost, its filter and penalty, its log and its count of expanded nodes. Routes are compared
 * as text, either written out or taken from the plain reference search. A finder needs an edge
 * filter before its first search and can then serve many. Finders on several threads may share one
 * graph of nodes, and a connection added between two searches must show in the second.
 */
#include "libxdata/routing/RouteFinder.h"

#include "TestGraph.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <future>
#include <random>
#include <set>

namespace {

using namespace xdata;
using test::TestGraph;
using NodePtr = std::shared_ptr<NavNode>;

using test::NO_ROUTE;

// Lets a path in a test close an edge by naming it CLOSED. It reads the edge without a null check,
// so the finder must drop connections without an edge before it asks the filter.
bool isOpen(const std::shared_ptr<NavEdge>& edge, const NodePtr&) {
    return edge->getID() != "CLOSED";
}

// With the default penalty of 0 a change of airway costs nothing and distance alone decides.
RouteFinder makeFinder(float penalty = 0) {
    RouteFinder finder;
    finder.setEdgeFilter(isOpen);
    finder.setAirwayChangePenalty(penalty);
    return finder;
}

std::string search(RouteFinder& finder, const NodePtr& start, const NodePtr& goal) {
    try {
        return test::describe(finder.findRoute(start, goal));
    } catch (const std::runtime_error& e) {
        return e.what();
    }
}

TEST(RouteFinder, ChoosesItsWayFromAToZ) {
    // N and M mirror each other across the equator, so the ways over them cost exactly the same.
    const TestGraph::Node A{"A", 0, 0}, N{"N", 1, 1}, M{"M", -1, 1}, Z{"Z", 0, 2};
    // In degrees, A to Z takes about 2.01 over NEAR, 2.83 over N or M and 6.32 over FAR. LOST has
    // no usable position, so no distance to it can be worked out.
    const TestGraph::Node NEAR{"NEAR", 0.1, 1}, FAR{"FAR", 3, 1}, LOST{"LOST", NAN, NAN};
    // The tie cases fit one order: of queued nodes with equal scores the older goes first, and a
    // later way of equal cost replaces the earlier. With N, M, Z created in that order, N reaches
    // Z, then M does and wins. With Z created before M, the search ends at Z before M has its
    // turn. In the case of the queued node, FAR is first reached over NEAR at about 3.91 degrees,
    // then over N at 3.41.
    const struct {
        const char* name;
        std::vector<TestGraph::Node> nodes;
        std::vector<std::string> paths;
        const char* expected;
        // The last three cases set it. The way over N is about 0.82 degrees longer than the one
        // over NEAR, and 0.3 and 0.5 must fall on either side of the point where the change stops
        // paying.
        float penalty = 0;
    } cases[] = {
        {"shortest, not fewest legs",
         {A, N, NEAR, FAR, Z},
         {"A W1 FAR W1 Z", "A W2 NEAR W2 N W3 Z"},
         "W2 NEAR W2 N W3 Z"},
        {"a queued node gets a better way",
         {A, NEAR, N, FAR, Z},
         {"A W1 NEAR W1 FAR W1 Z", "A W2 N W2 FAR"},
         "W2 N W2 FAR W1 Z"},
        {"the later of two equal edges", {A, Z}, {"A W1 Z", "A W2 Z"}, "W2 Z"},
        {"the later of two equal ways", {A, N, M, Z}, {"A W1 N W1 Z", "A W2 M W2 Z"}, "W2 M W2 Z"},
        {"ties go by creation, not by connection", {A, M, N, Z}, {"A W1 N W1 Z", "A W2 M W2 Z"}, "W1 N W1 Z"},
        {"an older goal wins the tie", {A, N, Z, M}, {"A W1 N W1 Z", "A W2 M W2 Z"}, "W1 N W1 Z"},
        {"filtered edge", {A, N, Z}, {"A CLOSED Z", "A W1 N W1 Z"}, "W1 N W1 Z"},
        {"one-way edge", {A, N, Z}, {"A W1 N W1 A", "Z W1 N"}, NO_ROUTE},
        {"around a node without location", {A, LOST, FAR, Z}, {"A W1 LOST W1 Z", "A W2 FAR W2 Z"}, "W2 FAR W2 Z"},
        {"only over a node without location", {A, LOST, Z}, {"A W1 LOST W1 Z"}, NO_ROUTE},
        {"goal without location", {A, {"Z", NAN, NAN}}, {"A W1 Z"}, NO_ROUTE},
        {"a change worth its penalty", {A, NEAR, N, Z}, {"A W1 NEAR W2 Z", "A W3 N W3 Z"}, "W1 NEAR W2 Z", 0.3f},
        {"a change not worth it", {A, NEAR, N, Z}, {"A W1 NEAR W2 Z", "A W3 N W3 Z"}, "W3 N W3 Z", 0.5f},
        {"infinite score", {A, N, Z}, {"A W1 N W2 Z"}, NO_ROUTE, INFINITY},
    };
    for (const auto& c : cases) {
        const TestGraph graph(c.nodes, c.paths);
        RouteFinder finder = makeFinder(c.penalty);
        EXPECT_EQ(search(finder, graph["A"], graph["Z"]), c.expected) << c.name;
    }
}

TEST(RouteFinder, SkipsIncompleteConnectionsAndNeedsAFilter) {
    const TestGraph graph({{"A", 0, 0}, {"Z", 0, 1}}, {"A W1 Z"});
    // Taken before the incomplete connections are added, while the front one is sure to have an
    // edge.
    const auto edge = std::get<0>(graph["A"]->getConnections().front());
    // One connection lacks its node, the next its edge. Both must be passed over without hiding
    // the complete one.
    graph["A"]->connectTo(edge, nullptr);
    graph["A"]->connectTo(nullptr, graph["Z"]);

    RouteFinder finder = makeFinder();
    EXPECT_EQ(search(finder, graph["A"], graph["Z"]), "W1 Z");
    // A finder without a filter holds an empty std::function, and calling that throws. A has a
    // complete connection, so the search gets as far as asking.
    EXPECT_THROW(RouteFinder().findRoute(graph["A"], graph["Z"]), std::bad_function_call);
}

TEST(RouteFinder, LogsEachSearchAndExpandsOnlyWhatItMust) {
    // BACK lies on the far side of A from Z. By way of BACK, Z is at least 4 degrees off, by way
    // of B only 2, so a search that aims at its goal leaves BACK alone.
    const TestGraph graph({{"BACK", 0, -1}, {"A", 0, 0}, {"B", 0, 1}, {"Z", 0, 2}}, {"A W1 BACK", "A W1 B W1 Z"});
    RouteFinder finder = makeFinder();
    test::LogCapture log;

    search(finder, graph["A"], graph["Z"]);
    // A and B. Reaching Z ends the search without expanding it.
    EXPECT_EQ(finder.getExpandedNodeCount(), 2u);
    search(finder, graph["Z"], graph["A"]);
    // Only Z, which has no outgoing connection, so nothing is left to expand.
    EXPECT_EQ(finder.getExpandedNodeCount(), 1u);

    // The list is exact: a failed search must not log the line about backtracking.
    EXPECT_THAT(log.lines(),
                testing::ElementsAre("v: Searching route from A to Z", "v: Route found", "i: Backtracking route...",
                                     "v: Searching route from Z to A", "v: No route found"));
}

TEST(RouteFinder, SearchesOnSeveralThreadsAtOnce) {
    const TestGraph graph({{"A", 0, 0}, {"N", 1, 1}, {"M", -1, 1}, {"FAR", 3, 1}, {"Z", 0, 2}, {"LOST", 0, 5}},
                          {"A W1 N W1 Z", "A W2 M W3 Z", "A W4 FAR W4 Z", "Z W5 M W5 A"});
    const std::pair<const char*, const char*> searches[] = {{"A", "Z"}, {"Z", "A"}, {"N", "FAR"}, {"A", "LOST"}};
    std::vector<std::string> expected;
    for (const auto& [from, to] : searches) {
        expected.push_back(test::referenceSearch(graph[from], graph[to], 0, isOpen));
    }
    // Pins the reference to written routes as well, so that the two searches cannot agree on a
    // wrong one. LOST has no connections at all.
    EXPECT_THAT(expected, testing::ElementsAre("W2 M W3 Z", "W5 M W5 A", "W1 Z W5 M W5 A W4 FAR", NO_ROUTE));

    std::vector<std::future<std::vector<std::string>>> results;
    for (int thread = 0; thread < 4; thread++) {
        // The async policy gives each search loop a thread of its own; the default one may put the
        // work off until get. Capturing by reference holds because the futures are declared after
        // what they use, and their destructors wait.
        results.push_back(std::async(std::launch::async, [&] {
            std::vector<std::string> routes;
            // One finder per thread, used for all 200 of its searches; only the nodes are shared.
            RouteFinder finder = makeFinder();
            for (int round = 0; round < 50; round++) {
                for (const auto& [from, to] : searches) {
                    routes.push_back(search(finder, graph[from], graph[to]));
                }
            }
            return routes;
        }));
    }
    for (auto& result : results) {
        const std::vector<std::string> routes = result.get();
        for (size_t i = 0; i < routes.size(); i++) {
            // Each thread ran the searches in the same order, so result i belongs to search i % 4.
            ASSERT_EQ(routes[i], expected[i % expected.size()]) << searches[i % expected.size()].first;
        }
    }
}

TEST(RouteFinder, FollowsConnectionsAddedSinceTheLastSearch) {
    const TestGraph graph({{"A", 0, 0}, {"N", 1, 1}, {"Z", 0, 2}}, {"A W1 N"});
    RouteFinder finder = makeFinder();
    EXPECT_EQ(search(finder, graph["A"], graph["Z"]), NO_ROUTE);
    // The first search has already worked on this network, so the second must notice that N has
    // gained a connection.
    graph["N"]->connectTo(std::get<0>(graph["A"]->getConnections().front()), graph["Z"]);
    EXPECT_EQ(search(finder, graph["A"], graph["Z"]), "W1 N W1 Z");
}

TEST(RouteFinder, AgreesWithAPlainSearchOnRandomGraphs) {
    constexpr unsigned NODES = 40;
    const std::string edges[] = {"W1", "W2", "W3", "CLOSED"};
    std::set<std::string> outcomes;

    for (unsigned seed = 0; seed < 150; ++seed) {
        std::mt19937 random(seed);
        // Few positions, symmetric about the equator, make for many ties.
        std::vector<TestGraph::Node> nodes;
        for (unsigned i = 0; i < NODES; ++i) {
            // About one node in twenty has no location. The others take latitudes -2 to 2,
            // mirrored about the equator.
            const double latitude = random() % 20 == 0 ? NAN : random() % 5 - 2.0;
            nodes.push_back({std::to_string(i), latitude, random() % 5 * 1.0});
        }
        TestGraph graph(nodes, {});
        for (unsigned i = 0; i < NODES * (2 + seed % 4); ++i) {
            // The edge is drawn in a statement of its own, before the node: the operands of one
            // chain of + may be evaluated in any order, and the same seed could then give another
            // graph.
            std::string path = nodes[i % NODES].id + " " + edges[random() % std::size(edges)];
            graph.addPath(path + " " + nodes[random() % NODES].id);
        }

        // 0, 0.25 or 0.5, so a third of the seeds compare by distance alone.
        const float penalty = seed % 3 * 0.25f;
        RouteFinder finder = makeFinder(penalty);
        // Goals 1, 9, 17, 25 and 33. The finder stays the same for all five, so anything left over
        // from one search would show in the next.
        for (unsigned goal = 1; goal < NODES; goal += 8) {
            const std::string expected = test::referenceSearch(graph["0"], graph[nodes[goal].id], penalty, isOpen);
            ASSERT_EQ(search(finder, graph["0"], graph[nodes[goal].id]), expected) << "seed " << seed;
            outcomes.insert(expected);
        }
    }
    // Failed and successful searches must both occur, and in variety, or the agreement above would
    // prove little.
    EXPECT_THAT(outcomes, testing::Contains(NO_ROUTE));
    EXPECT_GT(outcomes.size(), 100u) << "the graphs are too sparse to compare routes";
}

} // namespace

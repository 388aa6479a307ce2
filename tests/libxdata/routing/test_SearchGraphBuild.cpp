/*
 * Checks the making of a search graph in the background, from a set of root nodes.
 * SearchGraph::find tells which graph a node has at present, and comparing those pointers shows
 * whether a search reused a graph or made one. A connection added after a search outdates its
 * graph, which gives the tests a starting point without one. To hold a build halfway, they pass a
 * stop test that blocks on a promise, look at the state and then release it.
 */
#include "libxdata/routing/SearchGraphBuild.h"

#include "TestGraph.h"
#include "libxdata/routing/RouteFinder.h"

#include <gmock/gmock.h>

#include <chrono>
#include <future>

namespace {

using namespace xdata;
using test::TestGraph;

// A and Z are joined two ways; C leads to D, apart from them.
const std::vector<TestGraph::Node> NODES = {{"A", 0, 0}, {"N", 1, 1}, {"M", -1, 1}, {"Z", 0, 2},
                                            {"C", 5, 5}, {"D", 5, 6}};
// The roots A and C together reach all six nodes, and neither reaches the other's.
const std::vector<std::string> PATHS = {"A W1 N W1 Z", "A W2 M W3 Z", "Z W3 A", "C W4 D"};

std::string searchAToZ(const TestGraph& graph) {
    RouteFinder finder;
    finder.setEdgeFilter([](const auto&, const auto&) { return true; });
    try {
        return test::describe(finder.findRoute(graph["A"], graph["Z"]));
    } catch (const std::runtime_error& e) {
        return e.what();
    }
}

// The pointers own nothing, so the graph must outlive the build; the tests declare it first.
std::vector<const NavNode*> roots(const TestGraph& graph, std::initializer_list<const char*> ids) {
    std::vector<const NavNode*> nodes;
    for (const char* id : ids) {
        nodes.push_back(graph[id].get());
    }
    return nodes;
}

TEST(SearchGraphBuild, MakesTheGraphOfAllItsRootsBeforeAnySearch) {
    const TestGraph graph(NODES, PATHS);
    const std::string expected = test::referenceSearch(graph["A"], graph["Z"], 0, [](const auto&, const auto&) {
        return true;
    });
    // The ways over N and M are equally long, so this also fixes which of them wins.
    ASSERT_EQ(expected, "W2 M W3 Z");

    SearchGraphBuild build(roots(graph, {"A", "C"}), nullptr);
    const auto made = build.wait();
    ASSERT_TRUE(made);
    EXPECT_TRUE(build.isDone());
    for (const char* id : {"A", "N", "M", "Z", "C", "D"}) {
        // N, M, Z and D were not named as roots and must have been reached through connections.
        EXPECT_EQ(SearchGraph::find(*graph[id]), made) << id;
    }

    // The search takes the graph that is there.
    EXPECT_EQ(searchAToZ(graph), expected);
    // Still the same pointer, so the search made no graph of its own.
    EXPECT_EQ(SearchGraph::find(*graph["A"]), made);
}

TEST(SearchGraphBuild, ASearchThatComesFirstWaitsForItAndFindsTheSameRoute) {
    const TestGraph graph(NODES, PATHS);
    const std::string expected = searchAToZ(graph);
    // Outdates the graph of that search.
    graph["D"]->connectTo(std::get<0>(graph["C"]->getConnections().front()), graph["C"]);
    // With a valid graph left, the search below would have no reason to wait and the test would
    // show nothing.
    ASSERT_FALSE(SearchGraph::find(*graph["A"]));

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Blocks the build the first time it asks whether to stop. The shared future is copied into
    // the lambda and can be waited on from any thread.
    SearchGraphBuild build(roots(graph, {"A", "C"}), [released] {
        released.wait();
        return false;
    });
    auto search = std::async(std::launch::async, [&graph] { return searchAToZ(graph); });
    // A search that made a graph of its own would long be done.
    EXPECT_EQ(search.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // EXPECT rather than ASSERT: returning before the release would hang, as the future of the
    // search waits for a search that waits for the held build.
    EXPECT_FALSE(build.isDone());

    release.set_value();
    EXPECT_EQ(search.get(), expected);
    const auto made = build.wait();
    ASSERT_TRUE(made);
    EXPECT_EQ(SearchGraph::find(*graph["A"]), made);
    EXPECT_EQ(SearchGraph::find(*graph["D"]), made);
}

TEST(SearchGraphBuild, GivesUpWhenAskedAndLeavesTheGraphToTheSearch) {
    const struct {
        const char* name;
        bool byStopTest;
    } cases[] = {{"its stop test", true}, {"stop", false}};
    // Both ways of giving up run while the build is held: the stop test answers true, or stop is
    // called from outside while the test answers false.
    for (const auto& c : cases) {
        const TestGraph graph(NODES, PATHS);
        const std::string expected = searchAToZ(graph);
        graph["D"]->connectTo(std::get<0>(graph["C"]->getConnections().front()), graph["C"]);

        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        int asked = 0;
        SearchGraphBuild build(roots(graph, {"A", "C"}), [&, released] {
            released.wait();
            asked++;
            return c.byStopTest;
        });
        if (!c.byStopTest) {
            // Comes before the release, so stop must return without waiting for the build to end.
            build.stop();
        }
        release.set_value();
        EXPECT_FALSE(build.wait()) << c.name;
        // Once told to stop, the build must not ask again. Zero is possible if stop comes before
        // the first question. The counter is read only after wait has returned.
        EXPECT_LE(asked, 1) << c.name;
        EXPECT_FALSE(SearchGraph::find(*graph["A"])) << c.name;

        EXPECT_EQ(searchAToZ(graph), expected) << c.name;
        EXPECT_TRUE(SearchGraph::find(*graph["A"])) << c.name;
        // The search made a graph from its own nodes, and nothing joins C to them.
        EXPECT_FALSE(SearchGraph::find(*graph["C"])) << c.name;
    }
}

} // namespace

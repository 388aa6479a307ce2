// Small navigation graphs written as text, and routes turned back into text.
#pragma once

#include "libxdata/routing/Route.h"

#include <map>
#include <string>
#include <vector>

namespace test {

class TestGraph {
public:
    struct Node {
        std::string id;
        double latitude, longitude;
    };

    // Creates the nodes in the order given. A path such as "A SID1 B W1 C" alternates nodes and one-way edges.
    // Edges named SID... and STAR... are procedures, U... upper airways and the rest lower airways.
    TestGraph(const std::vector<Node>& nodes, const std::vector<std::string>& paths);
    ~TestGraph();

    const std::shared_ptr<xdata::NavNode>& operator[](const std::string& id) const { return nodesByID.at(id); }

    void addPath(const std::string& path);

private:
    std::shared_ptr<xdata::NavEdge> findOrCreateEdge(const std::string& name);

    std::map<std::string, std::shared_ptr<xdata::NavNode>> nodesByID;
    std::map<std::string, std::shared_ptr<xdata::NavEdge>> edgesByName;
};

using Legs = std::vector<xdata::RouteFinder::RouteDirection>;

inline constexpr const char* NO_ROUTE = "No route found";

// The route of the plain textbook search over the connections that the filter allows, as describe gives it, or
// NO_ROUTE.
std::string referenceSearch(const std::shared_ptr<xdata::NavNode>& start, const std::shared_ptr<xdata::NavNode>& goal,
                            float penalty, const xdata::RouteFinder::EdgeFilter& allows);

// Edge and node of each leg, with "-" for no edge: "- A W1 B".
std::string describe(const Legs& legs);
std::string describeFull(const xdata::Route& route);
std::string describeShort(const xdata::Route& route);

} // namespace test

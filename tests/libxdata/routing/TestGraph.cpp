/*
 * Builds small navigation graphs from short texts and gives routes through them as text. The
 * constructor creates the nodes before it reads the paths, since addPath looks nodes up by
 * identifier and throws on an unknown one. Edges are created on first use and shared by name. The
 * reference search works on the same nodes and edges and returns its route in the format of the
 * describe functions, so results can be compared as strings.
 */
#include "TestGraph.h"

#include "libxdata/world/Airway.h"
#include "libxdata/world/Fix.h"
#include "libxdata/world/Procedure.h"

#include <cmath>
#include <set>
#include <sstream>

namespace test {
namespace {

using namespace xdata;
using NodePtr = std::shared_ptr<NavNode>;

std::string describeWalk(const Route& route, void (Route::*walk)(const Route::RouteIterator&) const) {
    Legs legs;
    (route.*walk)([&legs](auto via, auto to) { legs.push_back({via, to}); });
    return describe(legs);
}

} // namespace

TestGraph::TestGraph(const std::vector<Node>& nodes, const std::vector<std::string>& paths) {
    const auto region = std::make_shared<Region>("XX");
    for (const Node& node : nodes) {
        nodesByID[node.id] = std::make_shared<Fix>(region, node.id, Location(node.latitude, node.longitude));
    }
    for (const std::string& path : paths) {
        addPath(path);
    }
}

// Nodes linked in a ring through shared pointers would keep each other alive, so the connections
// are cut before the maps go.
TestGraph::~TestGraph() {
    for (auto& [id, node] : nodesByID) {
        node->disconnect();
    }
}

void TestGraph::addPath(const std::string& path) {
    std::istringstream words(path);
    std::string from, edge, to;
    // Each node reached is the start of the next leg: "A UL1 B L2 C" connects A to B by UL1 and B
    // to C by L2. Only that direction is connected; the way back needs a path of its own.
    for (words >> from; words >> edge >> to; from = to) {
        nodesByID.at(from)->connectTo(findOrCreateEdge(edge), nodesByID.at(to));
    }
}

std::shared_ptr<NavEdge> TestGraph::findOrCreateEdge(const std::string& name) {
    // The lookup adds a null entry for a new name, and the reference lets the code below fill it
    // in. One object per name matters, because the search detects a change of edge by comparing
    // pointers.
    std::shared_ptr<NavEdge>& edge = edgesByName[name];
    if (!edge && name.front() == 'S') {
        edge = std::make_shared<Procedure>(name);
    } else if (!edge) {
        edge = std::make_shared<Airway>(name, name.front() == 'U' ? AirwayLevel::UPPER : AirwayLevel::LOWER);
    }
    return edge;
}

// The start node is not part of the text, so a route without legs gives an empty string. A leg
// without an edge shows "-".
std::string describe(const Legs& legs) {
    std::string text;
    for (const auto& leg : legs) {
        text += (text.empty() ? "" : " ") + (leg.via ? leg.via->getID() : "-") + " " + leg.to->getID();
    }
    return text;
}

// Scans the whole open set at every step, with ordered maps: slow, and plainly right.
std::string referenceSearch(const NodePtr& start, const NodePtr& goal, float penalty,
                            const RouteFinder::EdgeFilter& allows) {
    auto distance = [](const NodePtr& a, const NodePtr& b) { return a->getLocation().distanceTo(b->getLocation()); };
    std::set<NodePtr, ByCreation> open{start}, closed;
    std::map<NodePtr, RouteFinder::RouteDirection> cameFrom;
    std::map<NodePtr, double> gScore{{start, 0}};

    NodePtr current;
    while (current != goal) {
        current = nullptr;
        double lowest = INFINITY;
        for (const NodePtr& node : open) {
            // The strict comparison leaves a tie with the node that comes first in the set's
            // order, and never picks a node whose score is infinite or nan.
            if (const double fScore = gScore.at(node) + distance(node, goal); fScore < lowest) {
                lowest = fScore;
                current = node;
            }
        }
        if (!current) {
            return NO_ROUTE;
        }
        // A closed node is never opened again, even if a cheaper way to it turns up later.
        closed.insert(open.extract(current));
        for (const auto& [edge, neighbour] : current->getConnections()) {
            if (!allows(edge, neighbour) || closed.count(neighbour)) {
                continue;
            }
            open.insert(neighbour);
            // The start has no entry in cameFrom, so it must be ruled out before at(), which would
            // throw. The first leg thus costs no penalty.
            const bool changesEdge = current != start && cameFrom.at(current).via != edge;
            // The penalty is a share of the direct distance from start to goal: 0.1 over a
            // distance of 100 adds 10 for each change of edge.
            const double cost = distance(current, neighbour) + (changesEdge ? penalty * distance(start, goal) : 0);
            const double tentative = gScore.at(current) + cost;
            // At equal cost the way found later replaces the earlier one.
            if (!gScore.count(neighbour) || !(tentative > gScore.at(neighbour))) {
                cameFrom[neighbour] = {edge, current};
                gScore[neighbour] = tentative;
            }
        }
    }

    Legs legs;
    // Here "to" holds the node that the leg came from, so this walks back from the goal, and
    // inserting at the front restores the order of travel.
    for (; current != start; current = cameFrom.at(current).to) {
        legs.insert(legs.begin(), {cameFrom.at(current).via, current});
    }
    return describe(legs);
}

std::string describeFull(const Route& route) {
    return describeWalk(route, &Route::iterateRoute);
}

std::string describeShort(const Route& route) {
    return describeWalk(route, &Route::iterateRouteShort);
}

} // namespace test

#include "libxdata/routing/Route.h"

#include <algorithm>

namespace xdata {

Route::Route(std::shared_ptr<NavNode> start, std::shared_ptr<NavNode> destination)
    : start(std::move(start)), destination(std::move(destination)) {
    finder.setEdgeFilter([this](const auto& edge, const auto& node) { return checkEdge(edge, node); });
    // The filter's edges lie within the components of the world's labelling, which is made for this.
    finder.setReachabilityTest([this](const NavNode& from, const NavNode& to) {
        const uint32_t fromComponent = from.getComponent(airwayLevel);
        const uint32_t toComponent = to.getComponent(airwayLevel);
        return fromComponent == 0 || toComponent == 0 || fromComponent == toComponent;
    });
}

void Route::find() {
    startNeighbours.clear();
    for (const auto& [edge, node] : start->getConnections()) {
        startNeighbours.push_back(node.get());
    }
    std::sort(startNeighbours.begin(), startNeighbours.end());

    // The same rule as checkEdge, which the finder applies without calling back for every connection.
    std::vector<const NavNode*> procedureTargets = startNeighbours;
    procedureTargets.push_back(destination.get());
    finder.setLevelFilter(RouteFinder::LevelFilter{airwayLevel, std::move(procedureTargets)});
    legs = finder.findRoute(start, destination);
}

double Route::getDirectDistance() const {
    return start->getLocation().distanceTo(destination->getLocation());
}

double Route::getRouteDistance() const {
    double distance = 0;
    const NavNode* previous = start.get();
    for (const auto& leg : legs) {
        distance += previous->getLocation().distanceTo(leg.to->getLocation());
        previous = leg.to.get();
    }
    return distance;
}

void Route::iterateRoute(const RouteIterator& fn) const {
    fn(nullptr, start);
    for (const auto& leg : legs) {
        fn(leg.via, leg.to);
    }
}

void Route::iterateRouteShort(const RouteIterator& fn) const {
    fn(nullptr, start);
    RouteFinder::RouteDirection run{nullptr, start};
    for (const auto& leg : legs) {
        if (run.via && run.via != leg.via) {
            fn(run.via, run.to);
        }
        run = leg;
    }
    fn(run.via, run.to);
}

// Procedures only lead out of the start or into the destination, never through an airport along the way.
bool Route::checkEdge(const std::shared_ptr<NavEdge>& edge, const std::shared_ptr<NavNode>& node) const {
    if (edge->isProcedure()) {
        return node == destination || std::binary_search(startNeighbours.begin(), startNeighbours.end(), node.get());
    }
    return edge->supportsLevel(airwayLevel);
}

} // namespace xdata

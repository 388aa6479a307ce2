#include "libxdata/routing/RouteFinder.h"

#include "platform/Logger.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace xdata {
namespace {

// A world's nodes and edges lie scattered over hundreds of megabytes, and a long search spends much of its time
// waiting for memory. Asking early lets those waits overlap.
void prefetchConnections(const NavNode& node) {
    for (const NavNode::Connection& connection : node.getConnections()) {
        __builtin_prefetch(&connection);
    }
}

void prefetchNeighbours(const NavNode& node) {
    for (const auto& [edge, neighbour] : node.getConnections()) {
        __builtin_prefetch(edge.get());
        __builtin_prefetch(neighbour.get());
    }
}

} // namespace

// Of two nodes with the same score the older one goes first, so that every run finds the same route.
bool RouteFinder::OpenEntry::operator>(const OpenEntry& other) const {
    return fScore != other.fScore ? fScore > other.fScore : serial > other.serial;
}

void RouteFinder::setEdgeFilter(EdgeFilter filter) {
    edgeFilter = std::move(filter);
}

void RouteFinder::setReachabilityTest(ReachabilityTest test) {
    reachabilityTest = std::move(test);
}

void RouteFinder::setAirwayChangePenalty(float factor) {
    airwayChangePenalty = factor;
}

std::vector<RouteFinder::RouteDirection> RouteFinder::findRoute(std::shared_ptr<NavNode> start,
                                                                std::shared_ptr<NavNode> goal) {
    logger::verbose("Searching route from %s to %s", start->getID().c_str(), goal->getID().c_str());
    goalLocation = goal->getLocation();
    directDistance = minCostHeuristic(start->getLocation());
    expandedNodeCount = 0;
    visits.clear();
    openSet = {};

    const bool mayReach = start == goal || !reachabilityTest || reachabilityTest(*start, *goal);
    if (mayReach) {
        open(getVisit(*start), 0);
    }
    while (Visit* current = getLowestOpen()) {
        if (current->node == goal.get()) {
            logger::verbose("Route found");
            return reconstructPath(*current, goal);
        }
        expand(*current);
    }

    logger::verbose("No route found");
    throw std::runtime_error("No route found");
}

RouteFinder::Visit& RouteFinder::getVisit(const NavNode& node) {
    auto [entry, isNew] = visits.try_emplace(&node);
    Visit& visit = entry->second;
    if (isNew) {
        prefetchConnections(node);
        visit.node = &node;
        visit.location = node.getLocation();
        visit.heuristic = minCostHeuristic(visit.location);
    }
    return visit;
}

void RouteFinder::open(Visit& visit, double gScore) {
    visit.gScore = gScore;

    // A node without a valid location scores NaN: it is never expanded, and would upset the queue's order.
    if (std::isfinite(visit.getFScore())) {
        openSet.push({visit.getFScore(), visit.node->getSerial(), &visit});
    }
}

// A node is queued again whenever its score changes; its outdated entries are dropped here.
RouteFinder::Visit* RouteFinder::getLowestOpen() {
    while (!openSet.empty()) {
        const OpenEntry entry = openSet.top();
        openSet.pop();
        if (!entry.visit->closed && entry.fScore == entry.visit->getFScore()) {
            return entry.visit;
        }
    }
    return nullptr;
}

void RouteFinder::expand(Visit& current) {
    current.closed = true;
    ++expandedNodeCount;
    prefetchNeighbours(*current.node);

    for (const NavNode::Connection& connection : current.node->getConnections()) {
        const auto& [edge, node] = connection;
        if (!edge || !node || !edgeFilter(edge, node)) {
            continue;
        }
        Visit& neighbour = getVisit(*node);
        if (neighbour.closed) {
            continue;
        }
        const double gScore = current.gScore + cost(current, *edge, neighbour);
        if (gScore > neighbour.gScore) {
            continue;
        }
        neighbour.cameFrom = &current;
        neighbour.reachedOver = &connection;
        open(neighbour, gScore);
    }
}

double RouteFinder::minCostHeuristic(const Location& from) const {
    return from.distanceTo(goalLocation);
}

double RouteFinder::cost(const Visit& from, const NavEdge& via, const Visit& to) const {
    const double distance = from.location.distanceTo(to.location);
    const bool changesEdge = from.reachedOver && std::get<0>(*from.reachedOver).get() != &via;
    return changesEdge ? distance + airwayChangePenalty * directDistance : distance;
}

std::vector<RouteFinder::RouteDirection> RouteFinder::reconstructPath(const Visit& last,
                                                                      const std::shared_ptr<NavNode>& goal) {
    logger::info("Backtracking route...");
    if (!last.cameFrom) {
        return {{nullptr, goal}};
    }
    std::vector<RouteDirection> legs;
    for (const Visit* visit = &last; visit->cameFrom; visit = visit->cameFrom) {
        const auto& [edge, node] = *visit->reachedOver;
        legs.push_back({edge, node});
    }
    std::reverse(legs.begin(), legs.end());
    return legs;
}

} // namespace xdata

// A* search through the navigation graph for the route with the least great-circle length.
// The graph must not change during a search. Searches of different finders may run at the same time.
#pragma once

#include "libxdata/world/NavNode.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace xdata {

class RouteFinder {
public:
    // A leg: the edge taken and the node reached.
    struct RouteDirection {
        std::shared_ptr<NavEdge> via;
        std::shared_ptr<NavNode> to;
    };

    // Decides whether the search may follow an edge to a node.
    using EdgeFilter = std::function<bool(const std::shared_ptr<NavEdge>&, const std::shared_ptr<NavNode>&)>;

    void setEdgeFilter(EdgeFilter filter);

    // The filter of a route, in a form that the search applies from its own tables, faster than calling the edge
    // filter for every connection: airways of the level, and procedures only where they lead to one of the
    // targets. Used instead of the edge filter while set; it must decide as the edge filter does.
    struct LevelFilter {
        AirwayLevel level;
        std::vector<const NavNode*> procedureTargets;
    };
    void setLevelFilter(std::optional<LevelFilter> filter);

    // False only where the filter certainly leaves no way from the first node to the second: the search then
    // fails at once. Optional.
    using ReachabilityTest = std::function<bool(const NavNode&, const NavNode&)>;
    void setReachabilityTest(ReachabilityTest test);

    // Every change from one edge to another costs this fraction of the direct distance.
    void setAirwayChangePenalty(float factor);

    // The legs in flying order; from a node to itself, one leg without an edge.
    // Throws std::runtime_error when the filter leaves no way to the goal.
    std::vector<RouteDirection> findRoute(std::shared_ptr<NavNode> start, std::shared_ptr<NavNode> goal);

    // Of the last search, successful or not.
    size_t getExpandedNodeCount() const { return expandedNodeCount; }

private:
    class Search;
    class LevelRule;

    EdgeFilter edgeFilter;
    std::optional<LevelFilter> levelFilter;
    ReachabilityTest reachabilityTest;
    float airwayChangePenalty = 0;
    double directDistance = 0;
    size_t expandedNodeCount = 0;
};

} // namespace xdata

// A* search through the navigation graph for the route with the least great-circle length.
// The graph must not change during a search.
#pragma once

#include "libxdata/world/NavNode.h"

#include <functional>
#include <limits>
#include <memory>
#include <queue>
#include <unordered_map>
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
    static constexpr double UNREACHED = std::numeric_limits<double>::infinity();

    // What the search knows about a node. The pointers are only followed while it runs.
    struct Visit {
        const NavNode* node = nullptr;
        Location location;
        const Visit* cameFrom = nullptr;
        const NavNode::Connection* reachedOver = nullptr;
        double heuristic = 0;
        double gScore = UNREACHED;
        bool closed = false;

        double getFScore() const { return gScore + heuristic; }
    };

    struct OpenEntry {
        double fScore;
        uint64_t serial;
        Visit* visit;

        bool operator>(const OpenEntry& other) const;
    };

    Visit& getVisit(const NavNode& node);
    void open(Visit& visit, double gScore);
    Visit* getLowestOpen();
    void expand(Visit& current);
    double minCostHeuristic(const Location& from) const;
    double cost(const Visit& from, const NavEdge& via, const Visit& to) const;
    static std::vector<RouteDirection> reconstructPath(const Visit& last, const std::shared_ptr<NavNode>& goal);

    EdgeFilter edgeFilter;
    ReachabilityTest reachabilityTest;
    float airwayChangePenalty = 0;

    Location goalLocation;
    double directDistance = 0;
    size_t expandedNodeCount = 0;
    std::unordered_map<const NavNode*, Visit> visits;
    std::priority_queue<OpenEntry, std::vector<OpenEntry>, std::greater<>> openSet;
};

} // namespace xdata

// A route between two nodes over their own procedures and the airways of one level: the request and its result.
#pragma once

#include "libxdata/routing/RouteFinder.h"
#include "libxdata/world/AirwayLevel.h"

#include <functional>
#include <memory>
#include <vector>

namespace xdata {

class Route {
public:
    // Receives the start without an edge first, then edges with the nodes they lead to.
    using RouteIterator = std::function<void(std::shared_ptr<NavEdge>, std::shared_ptr<NavNode>)>;

    Route(std::shared_ptr<NavNode> start, std::shared_ptr<NavNode> destination);

    // The finder's filter points back at this object, which therefore can be neither copied nor moved.
    Route(const Route&) = delete;
    Route& operator=(const Route&) = delete;

    void setAirwayLevel(AirwayLevel level) { airwayLevel = level; }

    // Throws std::runtime_error and keeps the previous legs when there is no route.
    void find();

    std::shared_ptr<NavNode> getStart() const { return start; }
    std::shared_ptr<NavNode> getDestination() const { return destination; }

    // In metres.
    double getDirectDistance() const;
    double getRouteDistance() const;

    // How much of the graph the last search had to look at.
    size_t getExpandedNodeCount() const { return finder.getExpandedNodeCount(); }

    // One call per leg.
    void iterateRoute(const RouteIterator& fn) const;

    // One call per run of legs over the same edge, with the run's last node.
    void iterateRouteShort(const RouteIterator& fn) const;

private:
    bool checkEdge(const std::shared_ptr<NavEdge>& edge, const std::shared_ptr<NavNode>& node) const;

    RouteFinder finder;
    std::shared_ptr<NavNode> start;
    std::shared_ptr<NavNode> destination;
    AirwayLevel airwayLevel = AirwayLevel::LOWER;
    std::vector<RouteFinder::RouteDirection> legs;

    // Sorted. A hub has hundreds of connections: too many to scan for every procedure that a search comes across.
    std::vector<const NavNode*> startNeighbours;
};

} // namespace xdata

// An instrument procedure as an edge of the graph, with its legs grouped into transitions and routes.
#pragma once

#include "libxdata/world/NavEdge.h"
#include "libxdata/world/Runway.h"

#include <map>

namespace xdata {

using NodeList = std::vector<std::shared_ptr<NavNode>>;

class Procedure : public NavEdge {
public:
    explicit Procedure(const std::string& id) : id(id) {}

    const std::string& getID() const override { return id; }
    bool supportsLevel(AirwayLevel) const override { return true; }
    bool isProcedure() const override { return true; }
    virtual std::string toDebugString() const;

    // The first list attached under a runway or key stays.
    void attachRunwayTransition(std::shared_ptr<Runway> runway, NodeList nodes);
    void attachCommonRoute(std::shared_ptr<NavNode> key, NodeList nodes);
    void attachEnrouteTransitions(NodeList nodes);

protected:
    template <typename Key, typename Value>
    using NodeMap = std::map<std::shared_ptr<Key>, Value, ByCreation>;

    // These four give an empty pointer where there is no such node.
    static std::shared_ptr<NavNode> firstOf(const NodeList& nodes);
    static std::shared_ptr<NavNode> lastOf(const NodeList& nodes);
    static std::shared_ptr<Runway> asRunway(const std::shared_ptr<NavNode>& node);
    static std::shared_ptr<Fix> asGlobalFix(const std::shared_ptr<NavNode>& node);

    // The global fixes where the procedure meets the airways: the outer ends of the enroute
    // transitions whose inner end is the junction or, without such transitions, the junction itself.
    using EndOf = std::shared_ptr<NavNode> (*)(const NodeList&);
    std::vector<std::shared_ptr<Fix>> findEnrouteFixes(const std::shared_ptr<NavNode>& junction, EndOf innerEnd,
                                                       EndOf outerEnd) const;

    static std::string toDebugLine(const std::string& title, const NodeList& nodes);

    NodeMap<Runway, NodeList> runwayTransitions;

    // Keyed by the runway end a route is specific to, or else by the route's first node.
    NodeMap<NavNode, NodeList> commonRoutes;

private:
    std::vector<NodeList> enrouteTransitions;
    std::string id;
};

} // namespace xdata

// A vertex of the navigation graph: an airport, a runway end, a helipad or a fix.
#pragma once

#include "libxdata/world/AirwayLevel.h"
#include "libxdata/world/Location.h"
#include "libxdata/world/NavEdge.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace xdata {

class NavNode {
public:
    // The edge and the node it leads to.
    using Connection = std::tuple<std::shared_ptr<NavEdge>, std::shared_ptr<NavNode>>;

    NavNode();
    NavNode(const NavNode&) = delete;
    NavNode& operator=(const NavNode&) = delete;

    virtual const std::string& getID() const = 0;
    virtual const Location& getLocation() const = 0;
    virtual bool isRunway() const { return false; }
    virtual bool isGlobalFix() const { return false; }
    virtual ~NavNode() = default;

    // Unique, above 0 and growing with every node created: an order that is the same on every run.
    uint64_t getSerial() const { return serial; }

    void connectTo(std::shared_ptr<NavEdge> via, std::shared_ptr<NavNode> to);
    const std::vector<Connection>& getConnections() const { return connections; }
    bool isConnectedTo(const std::shared_ptr<NavNode>& node) const;

    // Connections own their targets and form cycles, so a graph's owner calls this to free it.
    virtual void disconnect();

    // Nodes of two different components are joined by no path over the airways of the level and procedures.
    // 0 when unknown: before labelComponents or after any connection has been added since.
    uint32_t getComponent(AirwayLevel level) const;

    // Labels every node that the given ones lead to, and those. The list is worked in, so that labelling needs
    // little more memory than its capacity: room for the nodes found on the way spares growing it.
    static void labelComponents(std::vector<NavNode*> nodes);

    // Changes whenever a connection of any node is added or removed, and at every labelling: what was learnt
    // about the graph holds while this stays the same.
    static uint32_t getGraphVersion();

private:
    const uint64_t serial;
    std::vector<Connection> connections;
    std::array<uint32_t, 2> components{};
    uint32_t labelledAt = 0;
};

// Orders pointers to nodes by creation, the empty pointer first.
struct ByCreation {
    template <typename Pointer>
    bool operator()(const Pointer& a, const Pointer& b) const {
        return (a ? a->getSerial() : 0) < (b ? b->getSerial() : 0);
    }
};

} // namespace xdata

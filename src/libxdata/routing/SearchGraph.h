// The part of the navigation graph that a node leads to, laid out flat for the route search: numbered nodes and
// their connections in arrays, each connection's length measured once. The nodes of a world lie scattered over
// hundreds of megabytes; these arrays hold what a search reads in a few, the nodes numbered along a curve through
// the map so that what one search reads lies close together.
// Made on the first search from a node, or beforehand from every airport of a world, and kept, shared by every search,
// until any connection changes.
#pragma once

#include "libxdata/world/NavNode.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace xdata {

class SearchGraph {
public:
    static constexpr uint32_t NONE = std::numeric_limits<uint32_t>::max();

    // What an edge is, for filters that need not ask it.
    enum EdgeKind : uint8_t {
        PROCEDURE = 1,
        UPPER_AIRWAY = 2,
        LOWER_AIRWAY = 4,
    };

    // The connections lie in sections, each holding those of every node in the order of the nodes: the upper
    // airways (over the upper level only, then over both), the lower airways (both, then lower only), and the
    // others. Where that would change the order of two connections to the same node that one search may both
    // follow, the node's own list in its own order stands for both levels, and it has no others.
    enum Section { UPPER_SECTION, LOWER_SECTION, OTHER_SECTION, SECTIONS };

    // A node's connections in a section end where those of the next node begin.
    struct Node {
        PreparedLocation place;
        uint32_t rank; // by creation: ties between nodes go by it, the same on every run
        uint32_t sectionStarts[SECTIONS];
    };

    struct Range {
        uint32_t begin;
        uint32_t end;
    };

    // A procedure's target and the node it leaves.
    using ProcedureOrigin = std::pair<uint32_t, uint32_t>;

    struct Connection {
        uint32_t target; // NONE where the edge or the node is missing
        uint8_t kinds;
        double length; // great-circle distance, metres
    };

    // The state of one search, kept between searches so that none allocates or clears much.
    struct Visit {
        // The search's generation, shifted, and its flags: a visit of another generation counts as none.
        uint32_t state;
        uint32_t reachedOver; // connection index, NONE for none
        double gScore;
        double heuristic;
    };

    struct OpenEntry {
        uint64_t key; // of the f-score, in the same order
        uint32_t rank;
        uint32_t node;
    };

    struct Workspace {
        uint32_t generation = 0;
        std::vector<Visit> visits;
        std::vector<OpenEntry> open;
        std::vector<uint32_t> recentlyQueued;
    };

    // The graph that holds the node and everything it leads to, made when there is none for the graph as it is
    // now. While a graph announced below is on its way, waits for it rather than make another. Thread-safe.
    static std::shared_ptr<const SearchGraph> containing(const NavNode& node);

    // As containing, but null where that would wait or make a graph.
    static std::shared_ptr<const SearchGraph> find(const NavNode& node);

    // For a graph made on another thread: from announce until the matching publish (with the graph, or null when
    // it was given up), searches that find no graph wait for it. Thread-safe.
    static void announce();
    static void publish(std::shared_ptr<const SearchGraph> graph);

    // Asked now and then while a graph is made; true gives up.
    using StopTest = std::function<bool()>;

    // Numbers the roots and every node they lead to; null when shouldStop gave up.
    static std::shared_ptr<const SearchGraph> make(const std::vector<const NavNode*>& roots,
                                                   const StopTest& shouldStop);

    // Numbers the root and every node it leads to.
    explicit SearchGraph(const NavNode& root);
    SearchGraph(const SearchGraph&) = delete;
    SearchGraph& operator=(const SearchGraph&) = delete;

    // NONE when the node is not part of this graph.
    uint32_t indexOf(const NavNode& node) const;

    size_t getNodeCount() const { return originals.size(); }
    uint32_t getVersion() const { return version; }
    const Node& getNode(uint32_t index) const { return nodes[index]; }
    const Connection& getConnection(uint32_t index) const { return connections[index]; }

    // The nodes with a procedure leading to the target, in order.
    std::pair<const ProcedureOrigin*, const ProcedureOrigin*> getProcedureOrigins(uint32_t target) const;

    Range getSection(uint32_t node, Section section) const {
        return {nodes[node].sectionStarts[section], nodes[node + 1].sectionStarts[section]};
    }

    // Those over airways of the level, and maybe some others.
    Range getAirways(uint32_t node, AirwayLevel level) const {
        return getSection(node, level == AirwayLevel::UPPER ? UPPER_SECTION : LOWER_SECTION);
    }

    // None or some of the procedures.
    Range getProcedures(uint32_t node) const { return getSection(node, OTHER_SECTION); }

    const std::vector<NavNode::Connection>& getOwnConnections(uint32_t node) const {
        return originals[node]->getConnections();
    }

    // Of a node's own connection, by its position in the node's list.
    uint32_t getCompactIndex(uint32_t node, uint32_t position) const {
        return compactIndexes[ownStarts[node] + position];
    }

    // The node that a connection leaves.
    uint32_t getOrigin(uint32_t connection) const { return origins[connection].node; }

    const NavEdge* getEdge(uint32_t connection) const { return std::get<0>(getOriginal(connection)).get(); }

    // The node's own connection behind a connection here, with its shared edge and target.
    const NavNode::Connection& getOriginal(uint32_t connection) const {
        return originals[origins[connection].node]->getConnections()[origins[connection].position];
    }

    // One workspace per search running at the same time; given back when it ends. Thread-safe.
    std::unique_ptr<Workspace> takeWorkspace() const;
    void giveBack(std::unique_ptr<Workspace> workspace) const;

private:
    class Builder;

    struct Entry {
        const NavNode* node;
        uint64_t serial; // a node created later at the same address is another node
        uint32_t index;
    };

    SearchGraph(const std::vector<const NavNode*>& roots, const StopTest* shouldStop);

    // Under the cache's lock.
    static void addToCache(std::shared_ptr<const SearchGraph> graph);

    uint32_t indexOf(const NavNode* address, uint64_t serial) const;

    uint32_t version;
    // Never followed for the graph's own lookups: the node may be gone when the graph is outdated. Null for a
    // graph of several roots, which no other graph stands in for.
    const NavNode* rootAddress;
    uint64_t rootSerial;
    std::vector<Node> nodes; // with one more at the end, where the last node's connections end
    std::vector<const NavNode*> originals;
    std::vector<Connection> connections;
    struct Origin {
        uint32_t node;
        uint32_t position; // in the node's own list
    };
    std::vector<Origin> origins; // of each connection
    std::vector<uint32_t> compactIndexes; // of the connections in each node's own order
    std::vector<uint32_t> ownStarts; // of each node's own connections there
    std::vector<ProcedureOrigin> procedureOrigins; // sorted
    std::vector<Entry> byAddress;

    mutable std::mutex spareMutex;
    mutable std::vector<std::unique_ptr<Workspace>> spareWorkspaces;
};

} // namespace xdata

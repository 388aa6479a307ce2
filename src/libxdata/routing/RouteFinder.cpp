#include "libxdata/routing/RouteFinder.h"

#include "libxdata/routing/SearchGraph.h"
#include "platform/Logger.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace xdata {

// One search over the numbered graph, in a workspace that it borrows for its duration.
class RouteFinder::Search {
public:
    enum Flag : uint32_t {
        SEEN = 1,
        CLOSED = 2,
        PROCEDURE_TARGET = 4, // a procedure may lead here
        PROCEDURE_ORIGIN = 8, // has a procedure to such a node
    };
    static constexpr int FLAG_BITS = 4;
    static constexpr uint32_t LAST_GENERATION = UINT32_MAX >> FLAG_BITS;

    Search(const SearchGraph& graph, RouteFinder& finder, const Location& goal)
        : graph(graph), finder(finder), goalPlace(goal), workspace(graph.takeWorkspace()),
          visits(workspace->visits), open(workspace->open), recentlyQueued(workspace->recentlyQueued) {
        open.clear();
        recentlyQueued.clear();
        if (++workspace->generation > LAST_GENERATION) {
            // After so many searches the visits of the first would count again.
            for (SearchGraph::Visit& visit : visits) {
                visit.state = 0;
            }
            workspace->generation = 1;
        }
        generation = workspace->generation;
    }

    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    ~Search() { graph.giveBack(std::move(workspace)); }

    const SearchGraph& getGraph() const { return graph; }

    void mark(uint32_t node, Flag flag) { setFlag(visits[node], flag); }

    bool isMarked(uint32_t node, Flag flag) const { return hasFlag(visits[node], flag); }

    // True when the goal has been reached; expands nodes until then.
    template <typename Filter>
    bool run(uint32_t start, uint32_t goal, const Filter& filter) {
        openNode(start, getVisit(start), 0, filter);
        for (uint32_t current = getLowestOpen(); current != SearchGraph::NONE; current = getLowestOpen()) {
            if (current == goal) {
                return true;
            }
            expand(current, filter);
        }
        return false;
    }

    std::vector<RouteDirection> reconstructPath(uint32_t goal, const std::shared_ptr<NavNode>& goalNode) const {
        logger::info("Backtracking route...");
        if (visits[goal].reachedOver == SearchGraph::NONE) {
            return {{nullptr, goalNode}};
        }
        std::vector<RouteDirection> legs;
        for (uint32_t node = goal; visits[node].reachedOver != SearchGraph::NONE;) {
            const uint32_t connection = visits[node].reachedOver;
            node = graph.getOrigin(connection);
            const auto& [edge, target] = graph.getOriginal(connection);
            legs.push_back({edge, target});
        }
        std::reverse(legs.begin(), legs.end());
        return legs;
    }

private:
    // Orders scores as their bits: integers compare faster than doubles, which need care for NaN.
    static uint64_t toKey(double score) {
        uint64_t bits;
        const double normal = score + 0.0; // no -0
        std::memcpy(&bits, &normal, sizeof bits);
        return bits >> 63 ? ~bits : bits | (uint64_t(1) << 63);
    }

    // Of two nodes with the same score the older one goes first.
    static bool isBefore(const SearchGraph::OpenEntry& a, const SearchGraph::OpenEntry& b) {
        // Equal scores are rare: the branch is well predicted.
        if (__builtin_expect(a.key != b.key, 1)) {
            return a.key < b.key;
        }
        return a.rank < b.rank;
    }

    // A heap with four children per entry: half as deep as a binary one, and the children share a cache line.
    void push(const SearchGraph::OpenEntry& entry) {
        size_t i = open.size();
        open.push_back(entry);
        while (i > 0) {
            const size_t parent = (i - 1) / 4;
            if (!isBefore(entry, open[parent])) {
                break;
            }
            open[i] = open[parent];
            i = parent;
        }
        open[i] = entry;
    }

    SearchGraph::OpenEntry pop() {
        const SearchGraph::OpenEntry top = open.front();
        const SearchGraph::OpenEntry last = open.back();
        open.pop_back();
        const size_t size = open.size();
        if (size == 0) {
            return top;
        }
        size_t i = 0;
        for (;;) {
            const size_t first = 4 * i + 1;
            size_t best;
            if (first + 3 < size) {
                // Two pairs, then their winners: the first two comparisons do not wait for each other.
                const size_t left = isBefore(open[first + 1], open[first]) ? first + 1 : first;
                const size_t right = isBefore(open[first + 3], open[first + 2]) ? first + 3 : first + 2;
                best = isBefore(open[right], open[left]) ? right : left;
            } else if (first < size) {
                best = first;
                for (size_t child = first + 1; child < size; child++) {
                    best = isBefore(open[child], open[best]) ? child : best;
                }
            } else {
                break;
            }
            if (!isBefore(open[best], last)) {
                break;
            }
            open[i] = open[best];
            i = best;
        }
        open[i] = last;
        return top;
    }

    bool hasFlag(const SearchGraph::Visit& visit, Flag flag) const {
        return visit.state >> FLAG_BITS == generation && (visit.state & flag) != 0;
    }

    void setFlag(SearchGraph::Visit& visit, Flag flag) const {
        visit.state = (visit.state >> FLAG_BITS == generation ? visit.state : generation << FLAG_BITS) | flag;
    }

    SearchGraph::Visit& getVisit(uint32_t node) {
        SearchGraph::Visit& visit = visits[node];
        if (!hasFlag(visit, SEEN)) {
            setFlag(visit, SEEN);
            visit.reachedOver = SearchGraph::NONE;
            visit.gScore = INFINITY;
            visit.heuristic = graph.getNode(node).place.distanceTo(goalPlace);
        }
        return visit;
    }

    template <typename Filter>
    void openNode(uint32_t node, SearchGraph::Visit& visit, double gScore, const Filter& filter) {
        visit.gScore = gScore;
        // A node without a valid location scores NaN: it is never expanded, and would upset the queue's order.
        const double fScore = gScore + visit.heuristic;
        if (std::isfinite(fScore)) {
            // Most nodes wait a while before they are expanded: time enough to fetch what they will need.
            filter.forEachRange(node, [this](SearchGraph::Range range) { prefetch(range); });
            push({toKey(fScore), graph.getNode(node).rank, node});
            recentlyQueued.push_back(node);
        }
    }

    // A node is queued again whenever its score changes; its outdated entries are dropped here. Of two nodes
    // with the same score the older one goes first.
    uint32_t getLowestOpen() {
        while (!open.empty()) {
            const SearchGraph::OpenEntry entry = pop();
            const SearchGraph::Visit& visit = visits[entry.node];
            if (!hasFlag(visit, CLOSED) && entry.key == toKey(visit.gScore + visit.heuristic)) {
                return entry.node;
            }
        }
        return SearchGraph::NONE;
    }

    void prefetch(SearchGraph::Range range) const {
        if (range.begin == range.end) {
            return;
        }
        constexpr uintptr_t LINE = 64;
        const auto first = reinterpret_cast<uintptr_t>(&graph.getConnection(range.begin)) & ~(LINE - 1);
        const auto last = reinterpret_cast<uintptr_t>(&graph.getConnection(range.end - 1));
        for (uintptr_t line = first; line <= last; line += LINE) {
            __builtin_prefetch(reinterpret_cast<const void*>(line));
        }
    }

    template <typename Filter>
    void prefetchNeighbours(uint32_t node, const Filter& filter) {
        filter.forEachRange(node, [this](SearchGraph::Range range) {
            for (uint32_t index = range.begin; index < range.end; index++) {
                const uint32_t target = graph.getConnection(index).target;
                if (target != SearchGraph::NONE) {
                    __builtin_prefetch(&visits[target]);
                    __builtin_prefetch(&graph.getNode(target));
                }
            }
        });
    }

    template <typename Filter>
    void expand(uint32_t node, const Filter& filter) {
        // The neighbours lie anywhere in the arrays. The next node to be expanded is often one just queued:
        // the connections of those were asked for when they were queued, and now their neighbours are.
        for (const uint32_t queued : recentlyQueued) {
            prefetchNeighbours(queued, filter);
        }
        recentlyQueued.clear();
        prefetchNeighbours(node, filter);
        SearchGraph::Visit& current = visits[node];
        setFlag(current, CLOSED);
        finder.expandedNodeCount++;
        // Without a penalty the edge taken before makes no difference, and need not be looked up.
        const double changePenalty = finder.airwayChangePenalty * finder.directDistance;
        const bool mayChangeCost = changePenalty != 0;
        const bool hasCameFrom = mayChangeCost && current.reachedOver != SearchGraph::NONE;
        const NavEdge* const cameOver = hasCameFrom ? graph.getEdge(current.reachedOver) : nullptr;

        filter.forEachFollowed(node, [&](uint32_t index, const SearchGraph::Connection& connection) {
            SearchGraph::Visit& neighbour = getVisit(connection.target);
            if (hasFlag(neighbour, CLOSED)) {
                return;
            }
            const bool changesEdge = hasCameFrom && cameOver != graph.getEdge(index);
            const double cost = changesEdge ? connection.length + changePenalty : connection.length;
            const double gScore = current.gScore + cost;
            if (gScore > neighbour.gScore) {
                return;
            }
            neighbour.reachedOver = index;
            openNode(connection.target, neighbour, gScore, filter);
        });
    }

    const SearchGraph& graph;
    RouteFinder& finder;
    const PreparedLocation goalPlace;
    std::unique_ptr<SearchGraph::Workspace> workspace;
    std::vector<SearchGraph::Visit>& visits;
    std::vector<SearchGraph::OpenEntry>& open;
    std::vector<uint32_t>& recentlyQueued;
    uint32_t generation;
};

namespace {

// Asks the caller's filter about every connection.
class CallingFilter {
public:
    CallingFilter(const SearchGraph& graph, const RouteFinder::EdgeFilter& filter) : graph(graph), filter(filter) {}

    template <typename Scan>
    void forEachRange(uint32_t node, const Scan& scan) const {
        for (const auto section : {SearchGraph::UPPER_SECTION, SearchGraph::LOWER_SECTION, SearchGraph::OTHER_SECTION}) {
            scan(graph.getSection(node, section));
        }
    }

    // In the node's own order, as the filter may count on.
    template <typename Follow>
    void forEachFollowed(uint32_t node, const Follow& follow) const {
        const auto& own = graph.getOwnConnections(node);
        for (uint32_t position = 0; position < own.size(); position++) {
            const uint32_t index = graph.getCompactIndex(node, position);
            const SearchGraph::Connection& connection = graph.getConnection(index);
            if (connection.target != SearchGraph::NONE && filter(std::get<0>(own[position]), std::get<1>(own[position]))) {
                follow(index, connection);
            }
        }
    }

private:
    const SearchGraph& graph;
    const RouteFinder::EdgeFilter& filter;
};

} // namespace

// Looks only at the airways of its level, and at procedures only where a node has one to a marked target.
class RouteFinder::LevelRule {
public:
    LevelRule(Search& search, const LevelFilter& filter)
        : search(search), graph(search.getGraph()), level(filter.level),
          airway(level == AirwayLevel::UPPER ? SearchGraph::UPPER_AIRWAY : SearchGraph::LOWER_AIRWAY) {
        for (const NavNode* target : filter.procedureTargets) {
            const uint32_t index = graph.indexOf(*target);
            if (index == SearchGraph::NONE) {
                continue;
            }
            search.mark(index, Search::PROCEDURE_TARGET);
            const auto [first, last] = graph.getProcedureOrigins(index);
            for (auto origin = first; origin != last; ++origin) {
                search.mark(origin->second, Search::PROCEDURE_ORIGIN);
            }
        }
    }

    template <typename Scan>
    void forEachRange(uint32_t node, const Scan& scan) const {
        scan(graph.getAirways(node, level));
        if (search.isMarked(node, Search::PROCEDURE_ORIGIN)) {
            scan(graph.getProcedures(node));
        }
    }

    template <typename Follow>
    void forEachFollowed(uint32_t node, const Follow& follow) const {
        forEachRange(node, [this, &follow](SearchGraph::Range range) {
            for (uint32_t index = range.begin; index < range.end; index++) {
                const SearchGraph::Connection& connection = graph.getConnection(index);
                if (connection.target != SearchGraph::NONE && allows(connection)) {
                    follow(index, connection);
                }
            }
        });
    }

private:
    bool allows(const SearchGraph::Connection& connection) const {
        return connection.kinds & SearchGraph::PROCEDURE ? search.isMarked(connection.target, Search::PROCEDURE_TARGET)
                                                         : (connection.kinds & airway) != 0;
    }

    const Search& search;
    const SearchGraph& graph;
    const AirwayLevel level;
    const uint8_t airway;
};

void RouteFinder::setEdgeFilter(EdgeFilter filter) {
    edgeFilter = std::move(filter);
}

void RouteFinder::setLevelFilter(std::optional<LevelFilter> filter) {
    levelFilter = std::move(filter);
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
    directDistance = start->getLocation().distanceTo(goal->getLocation());
    expandedNodeCount = 0;

    const bool mayReach = start == goal || !reachabilityTest || reachabilityTest(*start, *goal);
    if (mayReach) {
        const auto graph = SearchGraph::containing(*start);
        Search search(*graph, *this, goal->getLocation());
        const uint32_t startIndex = graph->indexOf(*start);
        // NONE when the start leads nowhere near the goal: the search then ends when it has seen all it can reach.
        const uint32_t goalIndex = graph->indexOf(*goal);
        const bool found = levelFilter ? search.run(startIndex, goalIndex, LevelRule(search, *levelFilter))
                                       : search.run(startIndex, goalIndex, CallingFilter(*graph, edgeFilter));
        if (found) {
            logger::verbose("Route found");
            return search.reconstructPath(goalIndex, goal);
        }
    }

    logger::verbose("No route found");
    throw std::runtime_error("No route found");
}

} // namespace xdata

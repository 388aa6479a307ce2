/*
 * Copies the navigation nodes reachable from some roots into numbered arrays that a search can
 * scan without touching the heap objects, and shares the finished graphs through a cache. A
 * builder first walks nodes and connections, then sorts nodes along a map curve and places
 * connections by section, measures them and indexes the procedures. Graphs count only for the
 * version they were made at; lookups drop the outdated ones. One thread may announce a graph, make
 * it and publish it while others that need one wait. Each graph also lends out the workspaces that
 * searches write to.
 */
#include "libxdata/routing/SearchGraph.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <numeric>
#include <thread>

namespace xdata {
namespace {

// Guards the cache and the count of announced graphs. It stays locked while containing() builds a
// graph, so lookups and publishing wait for that too.
std::mutex cacheMutex;
// Signalled on every publish; the waiters then check for themselves whether more graphs are on
// their way.
std::condition_variable cacheChanged;

// The graphs of the current version; few, since one of a world holds nearly all of it.
std::vector<std::shared_ptr<const SearchGraph>> cache;

// Graphs announced and not yet published.
size_t graphsOnTheirWay = 0;

// Thrown out of the builder when its stop test gives up.
struct Stopped {};

// Under cacheMutex.
std::shared_ptr<const SearchGraph> findCached(const NavNode& node) {
    // Outdated graphs are dropped at each lookup rather than when a connection changes. A search
    // that still uses one keeps it alive through its own shared pointer.
    const uint32_t version = NavNode::getGraphVersion();
    cache.erase(std::remove_if(cache.begin(), cache.end(),
                               [version](const auto& graph) { return graph->getVersion() != version; }),
                cache.end());
    for (const auto& graph : cache) {
        if (graph->indexOf(node) != SearchGraph::NONE) {
            return graph;
        }
    }
    return nullptr;
}

// The kinds are bits and may combine: an edge can be an airway of both levels, or a procedure that
// also supports a level.
uint8_t classify(const NavEdge& edge) {
    uint8_t kinds = edge.isProcedure() ? SearchGraph::PROCEDURE : 0;
    if (edge.supportsLevel(AirwayLevel::UPPER)) {
        kinds |= SearchGraph::UPPER_AIRWAY;
    }
    if (edge.supportsLevel(AirwayLevel::LOWER)) {
        kinds |= SearchGraph::LOWER_AIRWAY;
    }
    return kinds;
}

// Numbers pointers as they come, without an allocation per entry: the builder meets each node and edge of a world.
template <typename T>
class PointerNumbers {
public:
    // The pointer's number, and whether it is new.
    std::pair<uint32_t, bool> insert(const T* pointer) {
        // Keeps the table at most half full, so that probing always meets a free slot and ends. It
        // also makes the first table, as 2 > 0 slots. With 1024 slots, the call that finds 512
        // entries grows it to 2048.
        if ((count + 1) * 2 > slots.size()) {
            grow();
        }
        Slot& slot = find(pointer);
        // A null pointer marks a free slot, so null itself must not be inserted.
        if (slot.pointer) {
            return {slot.number, false};
        }
        slot = {pointer, count};
        return {count++, true};
    }

private:
    struct Slot {
        const T* pointer = nullptr;
        uint32_t number = 0;
    };

    // Returns the pointer's slot, or the free one where it belongs. The mask replaces a modulo and
    // needs a power of two as the size, which grow() keeps by doubling from 1024.
    Slot& find(const T* pointer) {
        uint64_t hash = reinterpret_cast<uintptr_t>(pointer);
        hash = (hash ^ (hash >> 33)) * 0xff51afd7ed558ccdULL;
        for (size_t i = (hash ^ (hash >> 33)) & (slots.size() - 1);; i = (i + 1) & (slots.size() - 1)) {
            if (!slots[i].pointer || slots[i].pointer == pointer) {
                return slots[i];
            }
        }
    }

    void grow() {
        std::vector<Slot> old(std::max<size_t>(1024, slots.size() * 2));
        old.swap(slots);
        for (const Slot& slot : old) {
            if (slot.pointer) {
                // Entries keep their numbers and only change slots. References from find() do not
                // survive this, hence insert() grows before it looks up.
                find(slot.pointer) = slot;
            }
        }
    }

    std::vector<Slot> slots;
    // Both the number of entries and the next number to hand out.
    uint32_t count = 0;
};

// Position along a Hilbert curve over latitude and longitude: nodes close on the map get close numbers.
uint64_t curvePosition(const Location& location) {
    // Valid positions end at 2^32 - 1, so nodes without a valid location are numbered after all
    // others.
    if (!location.isValid()) {
        return std::numeric_limits<uint64_t>::max();
    }
    constexpr uint32_t SIDE = 1 << 16;
    // Maps the range onto 0 to 65535: longitude 0 gives 32768, and 180 would give 65536 without
    // the clamp.
    const auto scale = [](double value, double range) {
        return static_cast<uint32_t>(std::clamp((value / range + 0.5) * SIDE, 0.0, SIDE - 1.0));
    };
    uint32_t x = scale(location.longitude, 360);
    uint32_t y = scale(location.latitude, 180);
    uint64_t position = 0;
    for (uint32_t half = SIDE / 2; half > 0; half /= 2) {
        const uint32_t rx = (x & half) ? 1 : 0;
        const uint32_t ry = (y & half) ? 1 : 0;
        // Numbers the quadrants in the curve's order: (0,0) is 0, (0,1) is 1, (1,1) is 2 and (1,0)
        // is 3. Each skips half * half positions per quadrant before it.
        position += static_cast<uint64_t>(half) * half * ((3 * rx) ^ ry);
        // The first and last quadrants are turned so that the curve leaves each quadrant next to
        // where it enters the following one. The subtraction also flips higher bits, but those
        // have been used already.
        if (ry == 0) {
            if (rx == 1) {
                x = SIDE - 1 - x;
                y = SIDE - 1 - y;
            }
            std::swap(x, y);
        }
    }
    return position;
}

} // namespace

// Walks the world's nodes once, in the order it finds them, then lays the arrays out along the curve.
class SearchGraph::Builder {
public:
    Builder(const std::vector<const NavNode*>& roots, const StopTest* shouldStop) : shouldStop(shouldStop) {
        for (const NavNode* root : roots) {
            if (nodeNumbers.insert(root).second) {
                found.push_back(root);
            }
        }
        // The nodes and edges lie all over the heap: asking for those a few steps ahead lets the waits overlap.
        constexpr size_t AHEAD = 8;
        // New nodes are appended to found during the walk, which makes it breadth-first. The index
        // stays valid when the vector moves its contents; an iterator would not.
        for (size_t i = 0; i < found.size(); i++) {
            if (i % STOP_TEST_INTERVAL == 0) {
                stopIfAsked();
            }
            if (i + AHEAD < found.size()) {
                __builtin_prefetch(found[i + AHEAD]);
            }
            // The node was asked for four steps earlier and has probably arrived, so its
            // connection list can be read now to ask for the edges.
            if (i + AHEAD / 2 < found.size()) {
                for (const auto& [edge, target] : found[i + AHEAD / 2]->getConnections()) {
                    __builtin_prefetch(edge.get());
                }
            }
            visit(*found[i]);
        }
        // Closes the last node's range: the connections of node i run from starts[i] to starts[i +
        // 1].
        starts.push_back(static_cast<uint32_t>(pending.size()));
    }

    void build(SearchGraph& graph) {
        stopIfAsked();
        const auto count = static_cast<uint32_t>(found.size());
        std::vector<uint32_t> byCreation(count);
        std::iota(byCreation.begin(), byCreation.end(), 0);
        // A rank is a node's place by age and decides ties between equal scores in the search.
        // Serials 70, 12 and 35 sort as 1, 2, 0 and give the ranks 2, 0, 1.
        std::sort(byCreation.begin(), byCreation.end(), [this](uint32_t a, uint32_t b) { return serials[a] < serials[b]; });
        std::vector<uint32_t> ranks(count);
        for (uint32_t rank = 0; rank < count; rank++) {
            ranks[byCreation[rank]] = rank;
        }

        std::vector<uint64_t> curve(count);
        for (uint32_t i = 0; i < count; i++) {
            curve[i] = curvePosition(locations[i]);
        }
        // Starting from the order of creation, the stable sort leaves nodes at the same position
        // oldest first, whatever order the walk found them in.
        std::vector<uint32_t> order(byCreation);
        std::stable_sort(order.begin(), order.end(), [&curve](uint32_t a, uint32_t b) { return curve[a] < curve[b]; });
        // The inverse of order, from the number in the walk to the final index: order {2, 0, 1}
        // gives {1, 2, 0}.
        std::vector<uint32_t> newIndexes(count);
        for (uint32_t i = 0; i < count; i++) {
            newIndexes[order[i]] = i;
        }

        // Each section holds the connections of every node, in the order of the nodes. A first pass counts them,
        // a second puts each where it belongs, so that no copy of them all is ever made.
        std::vector<uint32_t> ownStarts;
        ownStarts.reserve(count);
        // Remembered for the second pass, which must fill exactly the places that the first one
        // counted.
        std::vector<bool> grouped(count);
        graph.nodes.reserve(count + 1);
        graph.originals.reserve(count);
        graph.byAddress.reserve(count);
        uint32_t ownCount = 0;
        uint32_t sectionSizes[SECTIONS] = {};
        for (uint32_t i = 0; i < count; i++) {
            const uint32_t old = order[i];
            graph.originals.push_back(found[old]);
            graph.byAddress.push_back({found[old], serials[old], i});
            ownStarts.push_back(ownCount);
            ownCount += starts[old + 1] - starts[old];

            Node node{places[old], ranks[old], {}};
            for (size_t section = 0; section < SECTIONS; section++) {
                // Counted from the start of the section for now, because the sections' sizes are
                // known only after the last node.
                node.sectionStarts[section] = sectionSizes[section];
            }
            graph.nodes.push_back(node);
            collectConnections(i, old, newIndexes);
            grouped[i] = mayBeGrouped();
            for (const Item& item : connectionsOfNode) {
                for (const Section section : sectionsOf(item.group, grouped[i])) {
                    sectionSizes[section]++;
                }
            }
        }

        // The sections follow one another in one array: sizes 5, 4 and 2 give the bases 0, 5 and 9
        // and a total of 11. A connection in two sections counts twice, so the total may exceed
        // ownCount.
        const uint32_t bases[SECTIONS] = {0, sectionSizes[UPPER_SECTION],
                                          sectionSizes[UPPER_SECTION] + sectionSizes[LOWER_SECTION]};
        const uint32_t total = bases[OTHER_SECTION] + sectionSizes[OTHER_SECTION];
        // An extra entry behind the last node, holding the sections' ends, so that a node's share
        // can end where the next entry's begins. It is added after the bases, which its values
        // already include.
        Node end{PreparedLocation(Location()), NONE, {}};
        for (size_t section = 0; section < SECTIONS; section++) {
            for (Node& node : graph.nodes) {
                node.sectionStarts[section] += bases[section];
            }
            end.sectionStarts[section] = bases[section] + sectionSizes[section];
        }
        graph.nodes.push_back(end);
        stopIfAsked();

        graph.connections.resize(total);
        graph.origins.resize(total);
        graph.compactIndexes.resize(ownCount);
        for (uint32_t i = 0; i < count; i++) {
            collectConnections(i, order[i], newIndexes);
            // The next free place in each section for this node. The shares of different nodes do
            // not overlap, as the first pass counted the same connections.
            uint32_t next[SECTIONS];
            std::copy(std::begin(graph.nodes[i].sectionStarts), std::end(graph.nodes[i].sectionStarts), next);
            // In each section the groups follow one another in the order of their numbers.
            std::stable_sort(connectionsOfNode.begin(), connectionsOfNode.end(),
                             [&](const Item& a, const Item& b) { return grouped[i] && a.group < b.group; });
            for (const Item& item : connectionsOfNode) {
                const Sections sections = sectionsOf(item.group, grouped[i]);
                // The copy in the upper section, written last, stands for a connection over both levels.
                for (size_t s = sections.count; s-- > 0;) {
                    const uint32_t index = next[sections.sections[s]]++;
                    graph.connections[index] = item.placed.connection;
                    graph.origins[index] = item.placed.origin;
                    // Leads from a position in the node's own list to the array, however the
                    // connections were grouped: with an own start of 40, position 3 is entry 43.
                    // CallingFilter uses it to keep the node's order.
                    graph.compactIndexes[ownStarts[i] + item.placed.origin.position] = index;
                }
            }
        }
        graph.ownStarts = std::move(ownStarts);
        stopIfAsked();
        // Needs the final targets, origins and nodes, so it comes after the second pass.
        measureLengths(graph);
        // indexOf() searches by address; up to here the entries were in index order.
        std::sort(graph.byAddress.begin(), graph.byAddress.end(),
                  [](const Entry& a, const Entry& b) { return a.node < b.node; });
        findProcedureOrigins(graph, bases[OTHER_SECTION]);
    }

private:
    // Nodes between two stop tests: few enough that giving up takes no time to speak of.
    static constexpr size_t STOP_TEST_INTERVAL = 4096;

    void stopIfAsked() const {
        // The exception leaves the graph's constructor, so a half-built graph is never handed out.
        // Without a test the build cannot be stopped.
        if (shouldStop && (*shouldStop)()) {
            throw Stopped();
        }
    }

    struct Pending {
        // Numbered as the walk found it, or NONE for a connection that lacks its edge or node.
        uint32_t target;
        uint8_t kinds;
    };

    // What a node's connection is to the sections: the airways of each level then lie side by side.
    enum Group : uint8_t { UPPER_ONLY, BOTH_LEVELS, LOWER_ONLY, PROCEDURES, NEVER_FOLLOWED };

    struct Placed {
        Connection connection;
        Origin origin;
    };

    struct Item {
        uint8_t group;
        Placed placed;
    };

    static uint8_t groupOf(const Connection& connection) {
        if (connection.target == NONE) {
            return NEVER_FOLLOWED;
        }
        // Tested before the levels, as LevelRule does: a procedure that also supports a level must
        // still be judged by its target.
        if (connection.kinds & PROCEDURE) {
            return PROCEDURES;
        }
        switch (connection.kinds & (UPPER_AIRWAY | LOWER_AIRWAY)) {
        case UPPER_AIRWAY:
            return UPPER_ONLY;
        case UPPER_AIRWAY | LOWER_AIRWAY:
            return BOTH_LEVELS;
        case LOWER_AIRWAY:
            return LOWER_ONLY;
        default:
            // Neither a procedure nor an airway, so no level search follows it. A caller's edge
            // filter may still accept it, since its target stays valid.
            return NEVER_FOLLOWED;
        }
    }

    struct Sections {
        Section sections[2];
        size_t count;

        const Section* begin() const { return sections; }
        const Section* end() const { return sections + count; }
    };

    // The sections that hold a connection of the group, upper first.
    static Sections sectionsOf(uint8_t group, bool isGrouped) {
        if (!isGrouped) {
            // Both levels scan everything, in the node's own order.
            return {{UPPER_SECTION, LOWER_SECTION}, 2};
        }
        switch (group) {
        case UPPER_ONLY:
            return {{UPPER_SECTION}, 1};
        case BOTH_LEVELS:
            return {{UPPER_SECTION, LOWER_SECTION}, 2};
        case LOWER_ONLY:
            return {{LOWER_SECTION}, 1};
        default:
            return {{OTHER_SECTION}, 1};
        }
    }

    // Fills connectionsOfNode for one node, in the node's own order. Both passes call it with the
    // same arguments and so see the same list.
    void collectConnections(uint32_t index, uint32_t old, const std::vector<uint32_t>& newIndexes) {
        connectionsOfNode.clear();
        for (uint32_t k = starts[old]; k < starts[old + 1]; k++) {
            const Pending& pendingConnection = pending[k];
            // The lengths follow once all is in place.
            Connection connection{NONE, 0, 0};
            if (pendingConnection.target != NONE) {
                connection = {newIndexes[pendingConnection.target], pendingConnection.kinds, 0};
            }
            // The origin holds the final node index and the position in the node's list: with
            // starts[old] at 120, k = 123 is position 3.
            connectionsOfNode.push_back({groupOf(connection), {connection, {index, k - starts[old]}}});
        }
    }

    // Of two connections to one node, the later wins a tie: grouping must not change the order of two that one
    // search may both follow. No search follows both an upper-only and a lower-only airway.
    static bool mayBothBeFollowed(uint8_t a, uint8_t b) {
        // Two of the same group keep their order in the stable sort, so they need no check.
        return a != b && !(a == UPPER_ONLY && b == LOWER_ONLY) && !(a == LOWER_ONLY && b == UPPER_ONLY);
    }

    // Judges the node last collected. Target 7 over an upper-only and a lower-only airway allows
    // grouping; over a lower-only one and one of both levels it does not, since a lower search may
    // follow both.
    bool mayBeGrouped() {
        targets.clear();
        for (const Item& item : connectionsOfNode) {
            if (item.group != NEVER_FOLLOWED) {
                targets.emplace_back(item.placed.connection.target, item.group);
            }
        }
        std::sort(targets.begin(), targets.end());
        for (size_t first = 0, end = 0; first < targets.size(); first = end) {
            while (end < targets.size() && targets[end].first == targets[first].first) {
                end++;
            }
            for (size_t a = first; a < end; a++) {
                for (size_t b = a + 1; b < end; b++) {
                    if (mayBothBeFollowed(targets[a].second, targets[b].second)) {
                        return false;
                    }
                }
            }
        }
        return true;
    }

    // By target, then origin: the section lists the origins in order, so counting sorts them.
    static void findProcedureOrigins(SearchGraph& graph, uint32_t othersStart) {
        // Only the last section is read. A node left ungrouped has its procedures in both airway
        // sections, where a level search meets them without needing the origin mark.
        const auto isProcedure = [](const Connection& connection) {
            return connection.target != NONE && (connection.kinds & PROCEDURE);
        };
        std::vector<uint32_t> starts(graph.getNodeCount() + 1);
        for (uint32_t k = othersStart; k < graph.connections.size(); k++) {
            if (isProcedure(graph.connections[k])) {
                // Counted one place further on, so that the sums become each target's first place.
                // Targets 2, 0, 2 among three nodes give {0, 1, 0, 2}, then {0, 1, 1, 3}: target 0
                // fills place 0, target 2 places 1 and 2.
                starts[graph.connections[k].target + 1]++;
            }
        }
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        graph.procedureOrigins.resize(starts.back());
        for (uint32_t k = othersStart; k < graph.connections.size(); k++) {
            const Connection& connection = graph.connections[k];
            if (isProcedure(connection)) {
                graph.procedureOrigins[starts[connection.target]++] = {connection.target, graph.origins[k].node};
            }
        }
        // Several procedures from one node to the same target give equal pairs, which the sort has
        // left side by side.
        graph.procedureOrigins.erase(std::unique(graph.procedureOrigins.begin(), graph.procedureOrigins.end()),
                                     graph.procedureOrigins.end());
    }

    // Half a million great circles take a while: they are measured on several threads.
    static void measureLengths(SearchGraph& graph) {
        // Each thread writes only the lengths in its own range and reads nodes that no longer
        // change, so no lock is needed.
        const auto measure = [&graph](size_t first, size_t end) {
            for (size_t k = first; k < end; k++) {
                Connection& connection = graph.connections[k];
                if (connection.target != NONE) {
                    const PreparedLocation& from = graph.nodes[graph.origins[k].node].place;
                    connection.length = from.distanceTo(graph.nodes[connection.target].place);
                }
            }
        };
        const size_t total = graph.connections.size();
        // The hardware's count may be 0 when unknown; the clamp then leaves just the calling
        // thread.
        const size_t threadCount = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
        // Rounded up so that nothing is left over: 10 connections on 4 threads make shares of 3,
        // 3, 3 and 1.
        const size_t share = (total + threadCount - 1) / threadCount;
        std::vector<std::thread> helpers;
        for (size_t t = 1; t < threadCount && t * share < total; t++) {
            helpers.emplace_back(measure, t * share, std::min(total, (t + 1) * share));
        }
        measure(0, std::min(total, share));
        for (std::thread& helper : helpers) {
            helper.join();
        }
    }

    // Must be called in the order of found: serials, locations, places and starts share its
    // numbering.
    void visit(const NavNode& node) {
        starts.push_back(static_cast<uint32_t>(pending.size()));
        serials.push_back(node.getSerial());
        locations.push_back(node.getLocation());
        places.emplace_back(locations.back());
        for (const auto& [edge, target] : node.getConnections()) {
            if (!edge || !target) {
                // The gap is kept so that later connections retain their positions in the node's
                // list.
                pending.push_back({NONE, 0});
                continue;
            }
            const auto [targetNumber, isNewNode] = nodeNumbers.insert(target.get());
            if (isNewNode) {
                found.push_back(target.get());
            }
            pending.push_back({targetNumber, kindsOf(*edge)});
        }
    }

    // Edges are shared by many connections: most are asked about again soon.
    uint8_t kindsOf(const NavEdge& edge) {
        const auto address = reinterpret_cast<uintptr_t>(&edge);
        KnownEdge& known = knownEdges[(address >> 4 ^ address >> 16) % knownEdges.size()];
        // Another edge with the same slot simply replaces this one; a miss costs only a new
        // classification.
        if (known.edge != &edge) {
            known = {&edge, classify(edge)};
        }
        return known.kinds;
    }

    struct KnownEdge {
        const NavEdge* edge = nullptr;
        uint8_t kinds = 0;
    };

    const StopTest* shouldStop;
    std::vector<KnownEdge> knownEdges = std::vector<KnownEdge>(4096);
    PointerNumbers<NavNode> nodeNumbers;
    std::vector<const NavNode*> found;
    std::vector<uint64_t> serials;
    std::vector<Location> locations;
    std::vector<PreparedLocation> places;
    std::vector<uint32_t> starts;
    std::vector<Pending> pending;
    std::vector<Item> connectionsOfNode;
    std::vector<std::pair<uint32_t, uint8_t>> targets;
};

// Returns a current graph that holds the node, building one if need be. The lock is kept during
// the build, so that others asking for the same region find this graph instead of making their
// own.
std::shared_ptr<const SearchGraph> SearchGraph::containing(const NavNode& node) {
    std::unique_lock lock(cacheMutex);
    if (auto graph = findCached(node)) {
        return graph;
    }
    // The graph on its way is most likely one of the whole world: making another meanwhile would take longer.
    if (graphsOnTheirWay > 0) {
        // Waiting releases the lock, without which publish() could not get in. The lookup is
        // repeated because the published graph may be null, outdated or without this node.
        cacheChanged.wait(lock, [] { return graphsOnTheirWay == 0; });
        if (auto graph = findCached(node)) {
            return graph;
        }
    }
    auto graph = std::make_shared<const SearchGraph>(node);
    addToCache(graph);
    return graph;
}

// The caller holds cacheMutex. Graphs made from several roots have a null root address, which no
// graph contains, so they stay until the version changes.
void SearchGraph::addToCache(std::shared_ptr<const SearchGraph> graph) {
    // A graph whose root this one holds holds nothing that this one lacks.
    cache.erase(std::remove_if(cache.begin(), cache.end(),
                               [&graph](const auto& older) {
                                   return graph->indexOf(older->rootAddress, older->rootSerial) != NONE;
                               }),
                cache.end());
    cache.push_back(std::move(graph));
}

// Returns null when no current graph holds the node; it neither builds one nor waits for those
// announced.
std::shared_ptr<const SearchGraph> SearchGraph::find(const NavNode& node) {
    const std::lock_guard lock(cacheMutex);
    return findCached(node);
}

// Each call needs exactly one publish() after it, even if the graph was given up: otherwise
// containing() could wait forever.
void SearchGraph::announce() {
    const std::lock_guard lock(cacheMutex);
    graphsOnTheirWay++;
}

void SearchGraph::publish(std::shared_ptr<const SearchGraph> graph) {
    {
        const std::lock_guard lock(cacheMutex);
        // Counted down for a null graph as well, since make() returns null when stopped and the
        // waiters must go on regardless.
        graphsOnTheirWay--;
        // A graph made while a connection changed may have missed it.
        if (graph && graph->getVersion() == NavNode::getGraphVersion()) {
            addToCache(std::move(graph));
        }
    }
    // Notified after the lock is released, so that the woken threads need not wait for this one.
    cacheChanged.notify_all();
}

std::shared_ptr<const SearchGraph> SearchGraph::make(const std::vector<const NavNode*>& roots,
                                                     const StopTest& shouldStop) {
    try {
        // Not make_shared: the constructor is private.
        return std::shared_ptr<const SearchGraph>(new SearchGraph(roots, &shouldStop));
    } catch (const Stopped&) {
        return nullptr;
    }
}

// The version is read before the walk starts: a change during the walk then leaves the graph
// outdated instead of passing as current.
SearchGraph::SearchGraph(const NavNode& root)
    : version(NavNode::getGraphVersion()), rootAddress(&root), rootSerial(root.getSerial()) {
    Builder({&root}, nullptr).build(*this);
}

SearchGraph::SearchGraph(const std::vector<const NavNode*>& roots, const StopTest* shouldStop)
    : version(NavNode::getGraphVersion()), rootAddress(nullptr), rootSerial(0) {
    Builder(roots, shouldStop).build(*this);
}

uint32_t SearchGraph::indexOf(const NavNode& node) const {
    return indexOf(&node, node.getSerial());
}

// The address alone is not enough, as a new node may take the place of a destroyed one; the serial
// tells them apart. The address is only compared, so the node need not exist any more.
uint32_t SearchGraph::indexOf(const NavNode* address, uint64_t serial) const {
    const auto entry = std::lower_bound(byAddress.begin(), byAddress.end(), address,
                                        [](const Entry& a, const NavNode* b) { return a.node < b; });
    if (entry == byAddress.end() || entry->node != address || entry->serial != serial) {
        return NONE;
    }
    return entry->index;
}

std::pair<const SearchGraph::ProcedureOrigin*, const SearchGraph::ProcedureOrigin*>
SearchGraph::getProcedureOrigins(uint32_t target) const {
    // Only the targets are compared; the 0 is a filler. A target without procedures gives an empty
    // range.
    const auto range = std::equal_range(procedureOrigins.begin(), procedureOrigins.end(), ProcedureOrigin{target, 0},
                                        [](const auto& a, const auto& b) { return a.first < b.first; });
    return {procedureOrigins.data() + (range.first - procedureOrigins.begin()),
            procedureOrigins.data() + (range.second - procedureOrigins.begin())};
}

// A used workspace comes back with its old visits. The borrower must advance its generation before
// reading them, as Search does.
std::unique_ptr<SearchGraph::Workspace> SearchGraph::takeWorkspace() const {
    {
        const std::lock_guard lock(spareMutex);
        if (!spareWorkspaces.empty()) {
            auto workspace = std::move(spareWorkspaces.back());
            spareWorkspaces.pop_back();
            return workspace;
        }
    }
    // Made outside the lock, so that other searches need not wait while an entry for every node is
    // set up.
    auto workspace = std::make_unique<Workspace>();
    workspace->visits.resize(getNodeCount(), Visit{0, NONE, 0, 0});
    return workspace;
}

// The workspace must return to the graph it came from, whose node count sets its size. Since new
// ones are made only when none is spare, there are never more than were once in use together.
void SearchGraph::giveBack(std::unique_ptr<Workspace> workspace) const {
    const std::lock_guard lock(spareMutex);
    spareWorkspaces.push_back(std::move(workspace));
}

} // namespace xdata

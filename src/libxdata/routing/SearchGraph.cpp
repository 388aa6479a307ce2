#include "libxdata/routing/SearchGraph.h"

#include <algorithm>
#include <numeric>
#include <cmath>
#include <iterator>

namespace xdata {
namespace {

std::mutex cacheMutex;

// The graphs of the current version; few, since one of a world holds nearly all of it.
std::vector<std::shared_ptr<const SearchGraph>> cache;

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
        if ((count + 1) * 2 > slots.size()) {
            grow();
        }
        Slot& slot = find(pointer);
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
                find(slot.pointer) = slot;
            }
        }
    }

    std::vector<Slot> slots;
    uint32_t count = 0;
};

// Position along a Hilbert curve over latitude and longitude: nodes close on the map get close numbers.
uint64_t curvePosition(const Location& location) {
    if (!location.isValid()) {
        return std::numeric_limits<uint64_t>::max();
    }
    constexpr uint32_t SIDE = 1 << 16;
    const auto scale = [](double value, double range) {
        return static_cast<uint32_t>(std::clamp((value / range + 0.5) * SIDE, 0.0, SIDE - 1.0));
    };
    uint32_t x = scale(location.longitude, 360);
    uint32_t y = scale(location.latitude, 180);
    uint64_t position = 0;
    for (uint32_t half = SIDE / 2; half > 0; half /= 2) {
        const uint32_t rx = (x & half) ? 1 : 0;
        const uint32_t ry = (y & half) ? 1 : 0;
        position += static_cast<uint64_t>(half) * half * ((3 * rx) ^ ry);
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
    explicit Builder(const NavNode& root) {
        nodeNumbers.insert(&root);
        found.push_back(&root);
        for (size_t i = 0; i < found.size(); i++) {
            visit(*found[i]);
        }
        starts.push_back(static_cast<uint32_t>(pending.size()));
    }

    void build(SearchGraph& graph) {
        const auto count = static_cast<uint32_t>(found.size());
        std::vector<uint32_t> byCreation(count);
        std::iota(byCreation.begin(), byCreation.end(), 0);
        std::sort(byCreation.begin(), byCreation.end(), [this](uint32_t a, uint32_t b) { return serials[a] < serials[b]; });
        std::vector<uint32_t> ranks(count);
        for (uint32_t rank = 0; rank < count; rank++) {
            ranks[byCreation[rank]] = rank;
        }

        std::vector<uint64_t> curve(count);
        for (uint32_t i = 0; i < count; i++) {
            curve[i] = curvePosition(locations[i]);
        }
        std::vector<uint32_t> order(byCreation);
        std::stable_sort(order.begin(), order.end(), [&curve](uint32_t a, uint32_t b) { return curve[a] < curve[b]; });
        std::vector<uint32_t> newIndexes(count);
        for (uint32_t i = 0; i < count; i++) {
            newIndexes[order[i]] = i;
        }

        graph.nodes.reserve(count + 1);
        graph.originals.reserve(count);
        graph.connections.reserve(pending.size());
        graph.origins.reserve(pending.size());
        graph.byAddress.reserve(count);
        for (uint32_t i = 0; i < count; i++) {
            const uint32_t old = order[i];
            graph.originals.push_back(found[old]);
            graph.byAddress.push_back({found[old], serials[old], i});

            connectionsOfNode.clear();
            for (uint32_t k = starts[old]; k < starts[old + 1]; k++) {
                const Pending& connection = pending[k];
                const uint8_t kinds = connection.target == NONE ? 0 : edgeKinds[connection.via];
                connectionsOfNode.push_back({k - starts[old], groupOf(connection, kinds), kinds, connection});
            }
            Node node{places[old], static_cast<uint32_t>(graph.connections.size()), ranks[old], 0, TO_END, TO_END};
            if (connectionsOfNode.size() < TO_END && mayBeGrouped()) {
                std::stable_sort(connectionsOfNode.begin(), connectionsOfNode.end(),
                                 [](const Item& a, const Item& b) { return a.group < b.group; });
                const auto startOf = [this](uint8_t group) {
                    const auto start = std::find_if(connectionsOfNode.begin(), connectionsOfNode.end(),
                                                    [group](const Item& item) { return item.group >= group; });
                    return static_cast<uint16_t>(start - connectionsOfNode.begin());
                };
                node.bothLevels = startOf(BOTH_LEVELS);
                node.lowerOnly = startOf(LOWER_ONLY);
                node.procedures = startOf(PROCEDURES);
            }
            graph.nodes.push_back(node);

            for (const Item& item : connectionsOfNode) {
                const Pending& connection = item.connection;
                graph.origins.push_back({i, item.position});
                if (connection.target == NONE) {
                    graph.connections.push_back({NONE, 0, 0, 0});
                    continue;
                }
                const uint32_t target = newIndexes[connection.target];
                graph.connections.push_back(
                    {target, connection.via, item.kinds, places[old].distanceTo(places[connection.target])});
                if (item.group == PROCEDURES) {
                    graph.procedureOrigins.push_back({target, i});
                }
            }
        }
        const auto end = static_cast<uint32_t>(graph.connections.size());
        graph.nodes.push_back({PreparedLocation(Location()), end, NONE, 0, 0, 0});
        std::sort(graph.byAddress.begin(), graph.byAddress.end(),
                  [](const Entry& a, const Entry& b) { return a.node < b.node; });
        std::sort(graph.procedureOrigins.begin(), graph.procedureOrigins.end());
    }

private:
    struct Pending {
        uint32_t target;
        uint32_t via;
    };

    // The order in which a node's connections are laid out: the airways of one level then lie side by side.
    enum Group : uint8_t { UPPER_ONLY, BOTH_LEVELS, LOWER_ONLY, PROCEDURES, NEVER_FOLLOWED };

    struct Item {
        uint32_t position;
        uint8_t group;
        uint8_t kinds;
        Pending connection;
    };

    static uint8_t groupOf(const Pending& connection, uint8_t kinds) {
        if (connection.target == NONE) {
            return NEVER_FOLLOWED;
        }
        if (kinds & PROCEDURE) {
            return PROCEDURES;
        }
        switch (kinds & (UPPER_AIRWAY | LOWER_AIRWAY)) {
        case UPPER_AIRWAY:
            return UPPER_ONLY;
        case UPPER_AIRWAY | LOWER_AIRWAY:
            return BOTH_LEVELS;
        case LOWER_AIRWAY:
            return LOWER_ONLY;
        default:
            return NEVER_FOLLOWED;
        }
    }

    // Of two connections to one node, the later wins a tie: grouping must not change their order.
    bool mayBeGrouped() {
        items.clear();
        std::copy_if(connectionsOfNode.begin(), connectionsOfNode.end(), std::back_inserter(items),
                     [](const Item& item) { return item.group != NEVER_FOLLOWED; });
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            return a.connection.target != b.connection.target ? a.connection.target < b.connection.target
                                                              : a.group < b.group;
        });
        for (size_t i = 1; i < items.size(); i++) {
            if (items[i].connection.target == items[i - 1].connection.target && items[i].group != items[i - 1].group) {
                return false;
            }
        }
        return true;
    }

    void visit(const NavNode& node) {
        starts.push_back(static_cast<uint32_t>(pending.size()));
        serials.push_back(node.getSerial());
        locations.push_back(node.getLocation());
        places.emplace_back(locations.back());
        for (const auto& [edge, target] : node.getConnections()) {
            if (!edge || !target) {
                pending.push_back({NONE, 0});
                continue;
            }
            const auto [targetNumber, isNewNode] = nodeNumbers.insert(target.get());
            if (isNewNode) {
                found.push_back(target.get());
            }
            const auto [edgeNumber, isNewEdge] = edgeNumbers.insert(edge.get());
            if (isNewEdge) {
                edgeKinds.push_back(classify(*edge));
            }
            pending.push_back({targetNumber, edgeNumber});
        }
    }

    PointerNumbers<NavNode> nodeNumbers;
    PointerNumbers<NavEdge> edgeNumbers;
    std::vector<const NavNode*> found;
    std::vector<uint64_t> serials;
    std::vector<Location> locations;
    std::vector<PreparedLocation> places;
    std::vector<uint32_t> starts;
    std::vector<Pending> pending;
    std::vector<uint8_t> edgeKinds;
    std::vector<Item> connectionsOfNode;
    std::vector<Item> items;
};

std::shared_ptr<const SearchGraph> SearchGraph::containing(const NavNode& node) {
    const std::lock_guard lock(cacheMutex);
    const uint32_t version = NavNode::getGraphVersion();
    cache.erase(std::remove_if(cache.begin(), cache.end(),
                               [version](const auto& graph) { return graph->getVersion() != version; }),
                cache.end());
    for (const auto& graph : cache) {
        if (graph->indexOf(node) != NONE) {
            return graph;
        }
    }
    auto graph = std::make_shared<const SearchGraph>(node);
    // A graph whose root this one holds holds nothing that this one lacks.
    cache.erase(std::remove_if(cache.begin(), cache.end(),
                               [&graph](const auto& older) {
                                   return graph->indexOf(older->rootAddress, older->rootSerial) != NONE;
                               }),
                cache.end());
    cache.push_back(graph);
    return graph;
}

SearchGraph::SearchGraph(const NavNode& root)
    : version(NavNode::getGraphVersion()), rootAddress(&root), rootSerial(root.getSerial()) {
    Builder(root).build(*this);
}

uint32_t SearchGraph::indexOf(const NavNode& node) const {
    return indexOf(&node, node.getSerial());
}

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
    const auto range = std::equal_range(procedureOrigins.begin(), procedureOrigins.end(), ProcedureOrigin{target, 0},
                                        [](const auto& a, const auto& b) { return a.first < b.first; });
    return {procedureOrigins.data() + (range.first - procedureOrigins.begin()),
            procedureOrigins.data() + (range.second - procedureOrigins.begin())};
}

SearchGraph::Range SearchGraph::getAirways(uint32_t node, AirwayLevel level) const {
    const Node& data = nodes[node];
    const uint32_t end = nodes[node + 1].firstConnection;
    const auto at = [&data, end](uint16_t offset) { return offset == TO_END ? end : data.firstConnection + offset; };
    if (level == AirwayLevel::UPPER) {
        return {data.firstConnection, at(data.lowerOnly)};
    }
    return {at(data.bothLevels), at(data.procedures)};
}

SearchGraph::Range SearchGraph::getProcedures(uint32_t node) const {
    const uint32_t end = nodes[node + 1].firstConnection;
    const uint16_t offset = nodes[node].procedures;
    return {offset == TO_END ? end : nodes[node].firstConnection + offset, end};
}

std::unique_ptr<SearchGraph::Workspace> SearchGraph::takeWorkspace() const {
    {
        const std::lock_guard lock(spareMutex);
        if (!spareWorkspaces.empty()) {
            auto workspace = std::move(spareWorkspaces.back());
            spareWorkspaces.pop_back();
            return workspace;
        }
    }
    auto workspace = std::make_unique<Workspace>();
    workspace->visits.resize(getNodeCount(), Visit{0, NONE, 0, 0});
    return workspace;
}

void SearchGraph::giveBack(std::unique_ptr<Workspace> workspace) const {
    const std::lock_guard lock(spareMutex);
    spareWorkspaces.push_back(std::move(workspace));
}

} // namespace xdata

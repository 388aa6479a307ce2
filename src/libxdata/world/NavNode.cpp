#include "libxdata/world/NavNode.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace xdata {
namespace {

std::atomic<uint64_t> nextSerial{1};

// Grows with every connection and every labelling, so that a label is valid only while it is the latest.
std::atomic<uint32_t> graphVersion{1};

constexpr AirwayLevel LEVELS[] = {AirwayLevel::UPPER, AirwayLevel::LOWER};

// Union-find over node indexes, halving paths as it goes.
class Partition {
public:
    void reserve(size_t count) { parents.reserve(count); }
    void add() { parents.push_back(static_cast<uint32_t>(parents.size())); }

    uint32_t find(uint32_t i) {
        while (parents[i] != i) {
            parents[i] = parents[parents[i]];
            i = parents[i];
        }
        return i;
    }

    void unite(uint32_t a, uint32_t b) {
        a = find(a);
        b = find(b);
        if (a != b) {
            parents[std::max(a, b)] = std::min(a, b);
        }
    }

private:
    std::vector<uint32_t> parents;
};

} // namespace

NavNode::NavNode() : serial(nextSerial++) {}

void NavNode::connectTo(std::shared_ptr<NavEdge> via, std::shared_ptr<NavNode> to) {
    graphVersion.fetch_add(1, std::memory_order_relaxed);
    connections.emplace_back(std::move(via), std::move(to));
}

uint32_t NavNode::getComponent(AirwayLevel level) const {
    return labelledAt == graphVersion.load(std::memory_order_relaxed) ? components[static_cast<size_t>(level)] : 0;
}

void NavNode::labelComponents(std::vector<NavNode*> nodes) {
    const uint32_t version = graphVersion.fetch_add(1) + 1;
    std::array<Partition, 2> partitions;
    for (auto& partition : partitions) {
        partition.reserve(nodes.capacity());
    }
    // While labelling, components[0] holds the node's index.
    const auto mark = [&](NavNode& node, size_t index) {
        node.labelledAt = version;
        node.components[0] = static_cast<uint32_t>(index);
        for (auto& partition : partitions) {
            partition.add();
        }
    };
    // The nodes by index: the given ones without repeats, written over the list itself, then those found.
    std::vector<NavNode*>& indexed = nodes;
    size_t count = 0;
    for (NavNode* node : nodes) {
        if (node->labelledAt != version) {
            mark(*node, count);
            indexed[count++] = node;
        }
    }
    indexed.resize(count);
    const auto indexOf = [&](NavNode& node) {
        if (node.labelledAt != version) {
            mark(node, indexed.size());
            indexed.push_back(&node);
        }
        return node.components[0];
    };
    // The list grows as targets are found, and their connections count as well. The nodes lie all over the heap:
    // asking for those a few steps ahead lets the waits for memory overlap.
    constexpr size_t AHEAD = 8;
    for (size_t i = 0; i < indexed.size(); i++) {
        if (i + AHEAD < indexed.size()) {
            __builtin_prefetch(indexed[i + AHEAD]);
        }
        if (i + AHEAD / 2 < indexed.size()) {
            for (const auto& [edge, target] : indexed[i + AHEAD / 2]->connections) {
                __builtin_prefetch(edge.get());
                __builtin_prefetch(target.get());
            }
        }
        for (const auto& [edge, target] : indexed[i]->connections) {
            if (!edge || !target) {
                continue;
            }
            const uint32_t to = indexOf(*target);
            for (const AirwayLevel level : LEVELS) {
                if (edge->isProcedure() || edge->supportsLevel(level)) {
                    partitions[static_cast<size_t>(level)].unite(static_cast<uint32_t>(i), to);
                }
            }
        }
    }
    for (size_t i = 0; i < indexed.size(); i++) {
        for (const AirwayLevel level : LEVELS) {
            const auto l = static_cast<size_t>(level);
            indexed[i]->components[l] = partitions[l].find(static_cast<uint32_t>(i)) + 1;
        }
    }
}

bool NavNode::isConnectedTo(const std::shared_ptr<NavNode>& node) const {
    return std::any_of(connections.begin(), connections.end(),
                       [&node](const Connection& connection) { return std::get<1>(connection) == node; });
}

uint32_t NavNode::getGraphVersion() {
    return graphVersion.load(std::memory_order_relaxed);
}

void NavNode::disconnect() {
    graphVersion.fetch_add(1, std::memory_order_relaxed);
    connections.clear();
}

} // namespace xdata

#include "libxdata/world/NavNode.h"

#include <algorithm>
#include <atomic>

namespace xdata {
namespace {

std::atomic<uint64_t> nextSerial{1};

} // namespace

NavNode::NavNode() : serial(nextSerial++) {}

void NavNode::connectTo(std::shared_ptr<NavEdge> via, std::shared_ptr<NavNode> to) {
    connections.emplace_back(std::move(via), std::move(to));
}

bool NavNode::isConnectedTo(const std::shared_ptr<NavNode>& node) const {
    return std::any_of(connections.begin(), connections.end(),
                       [&node](const Connection& connection) { return std::get<1>(connection) == node; });
}

void NavNode::disconnect() {
    connections.clear();
}

} // namespace xdata

// Nodes sorted into one-degree cells, so that visiting an area does not depend on the world's size.
#pragma once

#include "libxdata/world/NavNode.h"

#include <functional>
#include <vector>

namespace xdata {

class NodeGrid {
public:
    using Visitor = std::function<void(const NavNode&)>;

    // Replaces the nodes; each cell visits its nodes in the given order. A node without a usable location is left
    // out.
    void assign(std::vector<std::shared_ptr<NavNode>> nodes);

    void visit(const Location& upLeft, const Location& downRight, const Visitor& visitor) const;

private:
    // The nodes of all cells, row by row from the south and each row from the west; a cell is latitude and
    // longitude truncated toward zero. cellStarts holds where each cell begins, and one end past the last.
    std::vector<std::shared_ptr<NavNode>> nodes;
    std::vector<uint32_t> cellStarts;
};

} // namespace xdata

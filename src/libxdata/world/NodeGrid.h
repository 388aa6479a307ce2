// Nodes sorted into one-degree cells, so that visiting an area does not depend on the world's size.
#pragma once

#include "libxdata/world/NavNode.h"

#include <functional>
#include <vector>

namespace xdata {

class NodeGrid {
public:
    using Visitor = std::function<void(const NavNode&)>;

    // Replaces the nodes with count ones, nodeAt(i) giving a pointer to the i-th; each cell visits its nodes in that
    // order. A node without a usable location is left out. The caller keeps the nodes alive until the next assign.
    // Asking for the nodes twice instead of taking a list of them keeps a second copy of every pointer out of memory.
    template <typename NodeAt>
    void assign(size_t count, const NodeAt& nodeAt) {
        std::vector<uint32_t> cells(count);
        for (size_t i = 0; i < count; i++) {
            cells[i] = cellOf(nodeAt(i)->getLocation());
        }
        std::vector<uint32_t> next = countCells(cells);
        for (size_t i = 0; i < count; i++) {
            if (cells[i] != NO_CELL) {
                nodes[next[cells[i]]++] = nodeAt(i);
            }
        }
    }

    void visit(const Location& upLeft, const Location& downRight, const Visitor& visitor) const;

private:
    static const uint32_t NO_CELL;
    static uint32_t cellOf(const Location& location);

    // Sizes the nodes and fills cellStarts for the nodes of these cells; gives back where each cell's next node goes.
    std::vector<uint32_t> countCells(const std::vector<uint32_t>& cells);

    // The nodes of all cells, row by row from the south and each row from the west; a cell is latitude and
    // longitude truncated toward zero. cellStarts holds where each cell begins, and one end past the last.
    std::vector<const NavNode*> nodes;
    std::vector<uint32_t> cellStarts;
};

} // namespace xdata

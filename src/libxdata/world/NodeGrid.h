// Nodes sorted into one-degree cells, so that visiting an area does not depend on the world's size.
#pragma once

#include "libxdata/world/NavNode.h"

#include <functional>
#include <map>
#include <utility>

namespace xdata {

class NodeGrid {
public:
    using Visitor = std::function<void(const NavNode&)>;

    void clear() { cells.clear(); }

    // A node without a usable location is left out.
    void add(std::shared_ptr<NavNode> node);

    void visit(const Location& upLeft, const Location& downRight, const Visitor& visitor) const;

private:
    // Latitude and longitude, truncated toward zero.
    using Cell = std::pair<int, int>;

    std::map<Cell, std::vector<std::shared_ptr<NavNode>>> cells;
};

} // namespace xdata

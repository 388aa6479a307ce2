#include "libxdata/world/NodeGrid.h"

#include <algorithm>
#include <cmath>

namespace xdata {
namespace {

constexpr int MAX_LATITUDE = 90;
constexpr int MAX_LONGITUDE = 180;

// False for NaN as well.
bool hasCell(double degrees, int limit) {
    return std::abs(degrees) < limit + 1;
}

// A bound past the far limit stays past it, so that the range is empty.
int firstCell(double degrees, int limit) {
    return std::isnan(degrees) ? -limit : static_cast<int>(std::clamp<double>(std::floor(degrees), -limit, limit + 1));
}

int lastCell(double degrees, int limit) {
    return -firstCell(-degrees, limit);
}

} // namespace

void NodeGrid::add(std::shared_ptr<NavNode> node) {
    const auto [latitude, longitude] = node->getLocation();
    if (hasCell(latitude, MAX_LATITUDE) && hasCell(longitude, MAX_LONGITUDE)) {
        cells[{static_cast<int>(latitude), static_cast<int>(longitude)}].push_back(std::move(node));
    }
}

void NodeGrid::visit(const Location& upLeft, const Location& downRight, const Visitor& visitor) const {
    const int south = firstCell(downRight.latitude, MAX_LATITUDE);
    const int north = lastCell(upLeft.latitude, MAX_LATITUDE);
    const int west = firstCell(upLeft.longitude, MAX_LONGITUDE);
    const int east = lastCell(downRight.longitude, MAX_LONGITUDE);

    for (int latitude = south; latitude <= north; latitude++) {
        const Cell rowEnd{latitude, east};
        for (auto cell = cells.lower_bound({latitude, west}); cell != cells.end() && cell->first <= rowEnd; ++cell) {
            for (const auto& node : cell->second) {
                visitor(*node);
            }
        }
    }
}

} // namespace xdata

#include "libxdata/world/NodeGrid.h"

#include <algorithm>
#include <cmath>

namespace xdata {
namespace {

constexpr int MAX_LATITUDE = 90;
constexpr int MAX_LONGITUDE = 180;
constexpr int COLUMNS = 2 * MAX_LONGITUDE + 1;
constexpr int CELLS = (2 * MAX_LATITUDE + 1) * COLUMNS;

// False for NaN as well.
bool hasCell(double degrees, int limit) {
    return std::abs(degrees) < limit + 1;
}

} // namespace

const uint32_t NodeGrid::NO_CELL = CELLS;

uint32_t NodeGrid::cellOf(const Location& location) {
    if (!hasCell(location.latitude, MAX_LATITUDE) || !hasCell(location.longitude, MAX_LONGITUDE)) {
        return NO_CELL;
    }
    const int row = static_cast<int>(location.latitude) + MAX_LATITUDE;
    const int column = static_cast<int>(location.longitude) + MAX_LONGITUDE;
    return static_cast<uint32_t>(row * COLUMNS + column);
}

namespace {

// A bound past the far limit stays past it, so that the range is empty.
int firstCell(double degrees, int limit) {
    return std::isnan(degrees) ? -limit : static_cast<int>(std::clamp<double>(std::floor(degrees), -limit, limit + 1));
}

int lastCell(double degrees, int limit) {
    return -firstCell(-degrees, limit);
}

} // namespace

std::vector<uint32_t> NodeGrid::countCells(const std::vector<uint32_t>& cells) {
    // A counting sort, which keeps the order within each cell.
    cellStarts.assign(CELLS + 2, 0);
    for (const uint32_t cell : cells) {
        cellStarts[cell + 1]++;
    }
    for (size_t cell = 1; cell < cellStarts.size(); cell++) {
        cellStarts[cell] += cellStarts[cell - 1];
    }
    // Freed first, so that the old nodes and the new never take room at once.
    nodes = {};
    nodes.resize(cellStarts[NO_CELL]);
    std::vector<uint32_t> next(cellStarts.begin(), cellStarts.end() - 2);
    cellStarts.resize(CELLS + 1);
    return next;
}

void NodeGrid::visit(const Location& upLeft, const Location& downRight, const Visitor& visitor) const {
    if (nodes.empty()) {
        return;
    }
    const int south = std::max(firstCell(downRight.latitude, MAX_LATITUDE), -MAX_LATITUDE);
    const int north = std::min(lastCell(upLeft.latitude, MAX_LATITUDE), MAX_LATITUDE);
    const int west = std::max(firstCell(upLeft.longitude, MAX_LONGITUDE), -MAX_LONGITUDE);
    const int east = std::min(lastCell(downRight.longitude, MAX_LONGITUDE), MAX_LONGITUDE);
    if (west > east) {
        return;
    }
    // The cells of a row lie side by side.
    for (int latitude = south; latitude <= north; latitude++) {
        const int row = (latitude + MAX_LATITUDE) * COLUMNS;
        const uint32_t end = cellStarts[row + east + MAX_LONGITUDE + 1];
        for (uint32_t i = cellStarts[row + west + MAX_LONGITUDE]; i < end; i++) {
            visitor(*nodes[i]);
        }
    }
}

} // namespace xdata

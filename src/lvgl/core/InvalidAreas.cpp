#include "lvgl/core/InvalidAreas.h"

#include <utility>

namespace lvgl {

namespace {

// Beyond this many, all areas become one, so that adding stays cheap.
constexpr size_t MAX_AREAS = 32;

int pixelCount(const Rect& rect) {
    return rect.width * rect.height;
}

} // namespace

void InvalidAreas::add(Rect area) {
    if (area.isEmpty()) {
        return;
    }
    const bool full = areas.size() == MAX_AREAS;
    for (auto other = areas.begin(); other != areas.end();) {
        const Rect joined = area.united(*other);
        if (full || pixelCount(joined) <= pixelCount(area) + pixelCount(*other)) {
            area = joined;
            areas.erase(other);
            other = areas.begin(); // the larger area may now be worth joining with one that was passed over
        } else {
            ++other;
        }
    }
    areas.push_back(area);
}

std::vector<Rect> InvalidAreas::take() {
    return std::exchange(areas, {});
}

} // namespace lvgl

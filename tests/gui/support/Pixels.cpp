#include "gui/support/Pixels.h"

#include <algorithm>

namespace test {

Area boundsOf(const Frame& frame, uint32_t color) {
    Point first{frame.width, frame.height};
    Point last{-1, -1};
    const uint32_t* pixel = frame.pixels.data();
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (((*pixel++ ^ color) & 0xFFFFFF) == 0) {
                first = {std::min(first.x, x), std::min(first.y, y)};
                last = {std::max(last.x, x), y};
            }
        }
    }
    return last.x < 0 ? Area{} : Area{first.x, first.y, last.x - first.x + 1, last.y - first.y + 1};
}

} // namespace test

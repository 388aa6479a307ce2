/*
 * Goes through a picture row by row and returns the box around the pixels that match a colour, the
 * exact search being the tolerant one with a tolerance of 0.
 */
#include "gui/support/Pixels.h"

#include <algorithm>
#include <cstdlib>

namespace test {

Area boundsOf(const Frame& frame, uint32_t color) {
    return boundsOf(frame, color, 0);
}

Area boundsOf(const Frame& frame, uint32_t color, int tolerance) {
    auto matches = [color, tolerance](uint32_t pixel) {
        // The shifts pick blue, green and red; alpha at 24 is left out.
        for (int shift : {0, 8, 16}) {
            if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((color >> shift) & 0xFF)) >
                tolerance) {
                return false;
            }
        }
        return true;
    };
    // Starts inside out, so the first match sets all four edges. If last.x is still -1 at the end,
    // nothing matched.
    Point first{frame.width, frame.height};
    Point last{-1, -1};
    const uint32_t* pixel = frame.pixels.data();
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (matches(*pixel++)) {
                first = {std::min(first.x, x), std::min(first.y, y)};
                last = {std::max(last.x, x), y};
            }
        }
    }
    // Both corners are inclusive, hence the 1: matches from x 3 to 7 are 5 wide.
    return last.x < 0 ? Area{} : Area{first.x, first.y, last.x - first.x + 1, last.y - first.y + 1};
}

} // namespace test

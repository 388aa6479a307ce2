/*
 * Polls a condition or a stitcher until it is done, and reads single pixels with a bounds check.
 */
#include "libimg/support/Views.h"

#include "support/Process.h"

#include <stdexcept>

namespace test {

void waitUntil(const std::function<bool()>& condition) {
    if (!eventually(condition)) {
        throw std::runtime_error("Timed out waiting for a condition");
    }
}

void finishLoading(img::Stitcher& stitcher) {
    // The condition does the work itself: each poll runs doWork first, so that the answer reflects
    // what has just arrived.
    waitUntil([&] {
        stitcher.doWork();
        return !stitcher.isIncomplete();
    });
}

uint32_t pixelAt(const img::Image& image, int x, int y) {
    if (x < 0 || x >= image.getWidth() || y < 0 || y >= image.getHeight()) {
        throw std::out_of_range("Pixel outside the image");
    }
    return image.getPixels()[static_cast<size_t>(y) * image.getWidth() + x];
}

} // namespace test

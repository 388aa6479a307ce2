// Waiting for a view's loader thread, and reading what was drawn.
#pragma once

#include "libimg/Image.h"
#include "libimg/Stitcher.h"

#include <cstdint>
#include <functional>

namespace test {

// Like eventually, but a time-out throws std::runtime_error and so ends the test.
void waitUntil(const std::function<bool()>& condition);

// Runs timer passes until every tile in view has arrived or failed.
void finishLoading(img::Stitcher& stitcher);

// Throws std::out_of_range outside the image.
uint32_t pixelAt(const img::Image& image, int x, int y);

} // namespace test

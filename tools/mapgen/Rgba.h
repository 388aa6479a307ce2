// The R, G, B, A bytes that the file formats store, from an image's 0xAARRGGBB pixels.
#pragma once

#include "libimg/Image.h"

#include <cstdint>
#include <vector>

namespace mapgen {

std::vector<uint8_t> rgbaBytes(const img::Image& image);

} // namespace mapgen

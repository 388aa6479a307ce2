/*
 * Unpacks pixels by shifting, so the result doesn't depend on the machine's byte order: 0x80FF4000
 * becomes FF 40 00 80.
 */
#include "mapgen/Rgba.h"

namespace mapgen {

std::vector<uint8_t> rgbaBytes(const img::Image& image) {
    std::vector<uint8_t> rgba(static_cast<size_t>(image.getWidth()) * image.getHeight() * 4);
    const uint32_t* pixel = image.getPixels();
    for (size_t i = 0; i < rgba.size() / 4; ++i) {
        rgba[4 * i] = pixel[i] >> 16 & 0xFF;
        rgba[4 * i + 1] = pixel[i] >> 8 & 0xFF;
        rgba[4 * i + 2] = pixel[i] & 0xFF;
        rgba[4 * i + 3] = pixel[i] >> 24;
    }
    return rgba;
}

} // namespace mapgen

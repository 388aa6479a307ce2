// Small images written as, and read back into, rows that a person can check by eye.
#pragma once

#include "libimg/Image.h"
#include "libimg/support/Views.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// One character per pixel: '.' is transparent, any other is an opaque pixel with that code as its blue.
using Picture = std::vector<std::string>;

constexpr uint32_t ink(char character) {
    return character == '.' ? 0 : 0xFF000000 | static_cast<uint8_t>(character);
}

img::Image imageOf(const Picture& picture);
Picture pictureOf(const img::Image& image);

using AlphaGrid = std::vector<std::vector<int>>;
AlphaGrid alphasOf(const img::Image& image);

std::vector<uint32_t> pixelsOf(const img::Image& image);
img::Image windowOf(const img::Image& image, int x, int y, int width, int height);

// The PNG file with its header rewritten to claim another size, as a picture bomb does: a few
// hundred bytes that would decode to width x height pixels.
std::string withClaimedSize(std::string png, uint32_t width, uint32_t height);

// The largest difference of a channel between the pixels, 256 for lists of different lengths: lossy
// decoders give colours only within a few steps.
int largestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);

// Pictures in formats that no tile server, chart service or icon uses, on which a decoder not made
// for input from outside crashed or never finished.
struct HostilePicture {
    const char* name;
    std::string bytes;
};
const std::vector<HostilePicture>& hostilePictures();

} // namespace test

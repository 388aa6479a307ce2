// BMP files put together byte by byte, and GIF files written by giflib's encoder, in the layouts a
// test chooses, including some that no writer would write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct BmpLayout {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24;
    // 12 (OS/2), 40, 56, 108 (V4) or 124 (V5).
    uint32_t headerSize = 40;
    bool topDown = false;
    // 0 none, 1 and 2 run lengths, 3 bit fields.
    uint32_t compression = 0;
    // Red, green, blue and alpha: after a 40-byte header, in the later ones.
    std::vector<uint32_t> masks{};
    // 0x00RRGGBB entries.
    std::vector<uint32_t> palette{};
};

// `values` has one per pixel, row by row from the top: a palette index, a 16- or 32-bit value as
// stored, or 0x00RRGGBB for 24 bits. Rows are padded to four bytes, stored bottom-up unless
// topDown.
std::string bmpFile(const BmpLayout& layout, const std::vector<uint32_t>& values);

struct GifFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    // Without a table of its own it takes the screen's.
    std::vector<uint32_t> colors{};
};

struct GifLayout {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> colors{}; // 0x00RRGGBB; its size a power of two up to 256
    int background = 0;
    int transparent = -1;
    GifFrame frame{};
};

// The screen and one frame of `indices`, row by row from the top.
std::string gifFile(const GifLayout& layout, const std::vector<uint8_t>& indices);

} // namespace test

// PNG files put together chunk by chunk, so that a test may choose any colour type, bit depth and
// interlacing, and write image data that no PNG writer would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

enum class PngColor { GRAY = 0, RGB = 2, PALETTE = 3, GRAY_ALPHA = 4, RGBA = 6 };

struct PngLayout {
    uint32_t width = 0;
    uint32_t height = 0;
    PngColor color = PngColor::RGBA;
    int bitDepth = 8;
    bool interlaced = false;

    int channels() const;
};

// The signature and the header chunk.
std::string pngHeader(const PngLayout& layout);
std::string pngChunk(const std::string& type, const std::string& data);
std::string pngEnd();

// Row after row, each with filter type 0, of the samples: channel by channel within a pixel,
// pixels row by row; pass after pass when interlaced.
std::string pngScanlines(const PngLayout& layout, const std::vector<uint16_t>& samples);
std::string zlibOf(const std::string& raw);
// zlib data that inflates to `size` zero bytes, made without deflating them all: about a
// thousandth of that in size, as much as deflate can shrink them.
std::string zlibOfZeros(uint64_t size);

// A whole file; `before` (PLTE, tRNS, gAMA, ...) goes between the header and the image data,
// `after` (tEXt, ...) between the image data and the end.
std::string pngFile(const PngLayout& layout, const std::vector<uint16_t>& samples, const std::string& before = "",
                    const std::string& after = "");

// A PNG of width x height 8-bit RGBA pixels whose image data goes on to inflate to `inflated`
// zero bytes: a picture bomb that its header cannot tell apart from a tile.
std::string inflatingPng(uint32_t width, uint32_t height, uint64_t inflated);
// As much as one such tile from a tile server inflated to: 2 MB of file.
constexpr uint64_t BOMB_INFLATED_SIZE = 2'140'000'000;

// The header of a one-bit grey PNG of width x height pixels and a few of its rows: a few kilobytes
// that claim as many pixels as the header says.
std::string headerOnlyPng(uint32_t width, uint32_t height);

} // namespace test

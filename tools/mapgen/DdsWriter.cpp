/*
 * Builds DDS files in memory: pictures are compressed level by level with squish, and a 128-byte
 * header goes in front. The encodeDds that takes one image makes the smaller levels itself and
 * passes them to the one that takes a vector, which checks their sizes, compresses them and ends
 * in wrapDds. Blocks made elsewhere can go to wrapDds directly.
 */
#include "mapgen/DdsWriter.h"

#include "mapgen/Rgba.h"

#include <squish.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace mapgen {

// Overwrites four bytes in place, lowest first: 124 becomes 7C 00 00 00. The string must already
// reach offset + 4.
void putLE32(std::string& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

// Each side halves, rounding down, but stops at 1: 8x2, 4x1, 2x1, 1x1 makes 4 levels.
int fullMipChain(int width, int height) {
    int levels = 1;
    while (width > 1 || height > 1) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        ++levels;
    }
    return levels;
}

std::string encodeDds(const img::Image& image, DxtFormat format, int levels) {
    if (levels < 1 || levels > fullMipChain(image.getWidth(), image.getHeight())) {
        throw std::invalid_argument("No such number of mip levels");
    }
    std::vector<img::Image> chain;
    for (int level = 0; level < levels; ++level) {
        // Each level is scaled from a fresh copy of the full image, because scale() works in place
        // and image is const.
        img::Image scaled(image.getWidth(), image.getHeight(), 0);
        image.copyTo(scaled, 0, 0);
        if (level > 0) {
            scaled.scale(std::max(1, image.getWidth() >> level), std::max(1, image.getHeight() >> level));
        }
        chain.push_back(std::move(scaled));
    }
    return encodeDds(chain, format);
}

std::string encodeDds(const std::vector<img::Image>& levels, DxtFormat format) {
    if (levels.empty()) {
        throw std::invalid_argument("No mip levels");
    }
    const img::Image& full = levels.front();
    for (size_t level = 0; level < levels.size(); ++level) {
        if (levels[level].getWidth() != std::max(1, full.getWidth() >> level) ||
            levels[level].getHeight() != std::max(1, full.getHeight() >> level)) {
            throw std::invalid_argument("A mip level of the wrong size");
        }
    }
    // The range fit is quick, and good enough for made-up pictures.
    const int flags = (format == DxtFormat::DXT1 ? squish::kDxt1 : format == DxtFormat::DXT3 ? squish::kDxt3
                                                                                            : squish::kDxt5) |
                      squish::kColourRangeFit;
    std::string blocks;
    for (const img::Image& level : levels) {
        const auto rgba = rgbaBytes(level);
        std::string levelBlocks(
            static_cast<size_t>(squish::GetStorageRequirements(level.getWidth(), level.getHeight(), flags)), '\0');
        squish::CompressImage(rgba.data(), level.getWidth(), level.getHeight(), levelBlocks.data(), flags);
        blocks += levelBlocks;
    }
    return wrapDds(full.getWidth(), full.getHeight(), format, static_cast<int>(levels.size()), blocks);
}

size_t blockBytes(DxtFormat format) {
    return format == DxtFormat::DXT1 ? 8 : 16;
}

std::string wrapDds(int width, int height, DxtFormat format, int levels, const std::string& blocks) {
    const char* fourCC = format == DxtFormat::DXT1 ? "DXT1" : format == DxtFormat::DXT3 ? "DXT3" : "DXT5";
    const auto count = static_cast<uint32_t>(levels);
    // Blocks cover 4x4 pixels and partial ones count in full, so 5x5 pixels in DXT1 take 2 * 2 * 8
    // = 32 bytes. The header gets the size of level 0 only.
    const size_t level0Bytes = static_cast<size_t>((width + 3) / 4) * static_cast<size_t>((height + 3) / 4) *
                               blockBytes(format);

    // Zero-filled, so the header fields not set below read as 0.
    std::string out(128, '\0');
    out.replace(0, 4, "DDS ");
    putLE32(out, 4, 124);
    putLE32(out, 8, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000 | (count > 1 ? 0x20000 : 0));
    putLE32(out, 12, static_cast<uint32_t>(height));
    putLE32(out, 16, static_cast<uint32_t>(width));
    putLE32(out, 20, static_cast<uint32_t>(level0Bytes));
    putLE32(out, 28, count);
    putLE32(out, 76, 32);
    putLE32(out, 80, 0x4);
    out.replace(84, 4, fourCC);
    putLE32(out, 108, 0x1000 | (count > 1 ? 0x400008 : 0));
    // The caller must pass blocks that match the size and level count, as the header is made from
    // the other arguments alone.
    return out + blocks;
}

} // namespace mapgen

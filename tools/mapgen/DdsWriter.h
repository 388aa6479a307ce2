// Writes DDS textures with libsquish's compressor, for tests and the bundled earth textures.
#pragma once

#include "libimg/Image.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mapgen {

enum class DxtFormat { DXT1, DXT3, DXT5 };

// The file's bytes: level 0 is the image, each further level the previous one halved.
// DXT1 keeps pixels with alpha below 128 as transparent (punch-through alpha).
std::string encodeDds(const img::Image& image, DxtFormat format, int levels);

// The file's bytes with the given pictures as its levels, each of which must be half the previous.
std::string encodeDds(const std::vector<img::Image>& levels, DxtFormat format);

// The bytes of one block: 8 for DXT1, 16 for DXT3 and DXT5.
size_t blockBytes(DxtFormat format);

// A file around blocks made elsewhere (every level's, one after the other), without compressing
// anything here.
std::string wrapDds(int width, int height, DxtFormat format, int levels, const std::string& blocks);

// Header fields for tests that damage a file: height at 12, width at 16, mip count at 28,
// pixel format code at 84; the levels follow from byte 128 on.
void putLE32(std::string& bytes, size_t offset, uint32_t value);

// The number of levels from the full size down to one pixel.
int fullMipChain(int width, int height);

} // namespace mapgen

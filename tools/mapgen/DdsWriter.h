// Writes DDS textures with libsquish's compressor, for tests and the bundled earth textures.
#pragma once

#include "libimg/Image.h"

#include <string>
#include <vector>

namespace mapgen {

enum class DxtFormat { DXT1, DXT3, DXT5 };

// The file's bytes: level 0 is the image, each further level the previous one halved.
// DXT1 keeps pixels with alpha below 128 as transparent (punch-through alpha).
std::string encodeDds(const img::Image& image, DxtFormat format, int levels);

// The file's bytes with the given pictures as its levels, each of which must be half the previous.
std::string encodeDds(const std::vector<img::Image>& levels, DxtFormat format);

// The number of levels from the full size down to one pixel.
int fullMipChain(int width, int height);

} // namespace mapgen

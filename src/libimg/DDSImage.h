// One mipmap level of a DDS texture (DXT1, DXT3 or DXT5), such as the simulator's earth textures.
#pragma once

#include "libimg/Image.h"

#include <cstddef>
#include <string>

namespace img {

class DDSImage : public Image {
public:
    // Larger textures are refused before anything is allocated.
    static constexpr size_t MAX_DDS_PIXELS = size_t{1} << 28;

    // Level 0 is the full texture; each further level halves width and height.
    // Throws std::runtime_error "Couldn't load DDS: " and the path for a file that cannot be read
    // or that does not hold what its header claims, and "Couldn't decompress mip level from DDS"
    // for a level that the texture does not have.
    DDSImage(const std::string& path, int mipLevel);
};

} // namespace img

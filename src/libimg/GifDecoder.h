// The one user of giflib: decodes the first frame of a GIF onto its logical screen, straight into
// rows of 0xAARRGGBB pixels that its caller provides once the screen's size is read.
#pragma once

#include "libimg/PictureInput.h"

#include <cstddef>
#include <cstdint>

namespace img {

class GifDecoder {
public:
    static bool hasSignature(const uint8_t* data, size_t size);

    // Throws std::runtime_error with giflib's reason, or passes on what the target threw.
    static void decode(PictureInput& input, const DecodeTarget& target);
};

} // namespace img

// The one user of libjpeg: decodes a JPEG, grey, colour, CMYK or YCCK, baseline or progressive,
// straight into rows of 0xAARRGGBB pixels that its caller provides once the header is read.
#pragma once

#include "libimg/PictureInput.h"

#include <cstddef>
#include <cstdint>

namespace img {

class JpegDecoder {
public:
    static bool hasSignature(const uint8_t* data, size_t size);

    // Each scan of a progressive file is another pass over the whole picture; encoders write ten
    // or twenty.
    static constexpr int MAX_SCANS = 500;

    // Throws std::runtime_error with libjpeg's reason, or passes on what the target threw.
    static void decode(PictureInput& input, const DecodeTarget& target);
};

} // namespace img

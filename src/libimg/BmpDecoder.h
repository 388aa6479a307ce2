// Our own reader of Windows bitmaps: the OS/2, Windows and V4/V5 headers, palettes of 1, 4 and 8
// bits, 16 and 32 bits with or without bit fields, and 24 bits, bottom-up or top-down. Every read
// is checked against the file; the size comes from the header before anything is decoded. Run
// length encoded bitmaps are refused.
#pragma once

#include "libimg/PictureInput.h"

#include <cstddef>
#include <cstdint>

namespace img {

class BmpDecoder {
public:
    static bool hasSignature(const uint8_t* data, size_t size);

    // Throws std::runtime_error with the reason, or passes on what the target threw.
    static void decode(PictureInput& input, const DecodeTarget& target);
};

} // namespace img

// Pictures, as tiles, chart images and icons arrive from outside: in every format, whole through
// the decoder that its signature chooses, and as a PNG in pieces of every size, as a file is read.
#include "libimg/Image.h"
#include "libimg/PngDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

// A tile's limit keeps the fuzzer's memory small; larger headers are refused all the same.
constexpr size_t MAX_FUZZED_PIXELS = 1 << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        img::Image image;
        image.loadEncodedData(std::vector<uint8_t>(data, data + size), false, MAX_FUZZED_PIXELS);
    } catch (const std::runtime_error&) {
    }

    // The last byte chooses the size of the pieces, so that chunk and row boundaries fall anywhere.
    if (size < 2) {
        return 0;
    }
    const size_t pieceSize = data[size - 1] + 1;
    size--;
    std::vector<uint32_t> pixels;
    try {
        img::PngDecoder decoder([&](int width, int height) {
            if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > MAX_FUZZED_PIXELS) {
                throw std::runtime_error("too large");
            }
            pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
            return pixels.data();
        });
        for (size_t offset = 0; offset < size; offset += pieceSize) {
            decoder.feed(data + offset, std::min(pieceSize, size - offset));
        }
        decoder.finish();
    } catch (const std::runtime_error&) {
    }
    return 0;
}

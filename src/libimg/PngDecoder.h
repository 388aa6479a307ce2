// The one user of libpng: decodes a PNG, piece by piece as it arrives, into rows of 0xAARRGGBB
// pixels that its caller provides once the header is read. Image data beyond what the header
// implies is not inflated: it makes the picture fail as a damaged one does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace img {

class PngDecoder {
public:
    static constexpr size_t SIGNATURE_SIZE = 8;
    static bool hasSignature(const uint8_t* data, size_t size);

    // Called once, with the size from the header, before anything is decoded. Returns room for
    // width x height pixels, or throws to refuse the picture.
    using Target = std::function<uint32_t*(int width, int height)>;

    explicit PngDecoder(Target target);
    ~PngDecoder();
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;

    // Throws std::runtime_error with libpng's reason, or passes on what the target threw; after
    // that the decoder takes nothing more.
    void feed(const uint8_t* data, size_t size);
    // After the last piece: throws unless every row and the end of the file were read.
    void finish();

    struct State;

private:
    std::unique_ptr<State> state;
};

} // namespace img

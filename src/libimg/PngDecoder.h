// The one user of libpng: decodes a PNG, piece by piece as it arrives, into rows of 0xAARRGGBB
// pixels that its caller provides once the header is read. The picture is complete with its last
// row: whatever follows, more image data included, is neither inflated nor checked.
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
    // that the decoder takes nothing more. Once the picture is complete, pieces are ignored.
    void feed(const uint8_t* data, size_t size);
    // Whether every row is in: the caller may stop reading.
    bool isComplete() const;
    // After the last piece: throws unless every row was read.
    void finish();

    struct State;

private:
    std::unique_ptr<State> state;
};

} // namespace img

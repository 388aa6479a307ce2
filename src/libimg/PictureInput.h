// The bytes of a picture as its decoder reads them: from a file, piece by piece, or from memory,
// where the decoder reads them in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>

namespace img {

class PictureInput {
public:
    PictureInput(const uint8_t* data, size_t size);
    // Reads from where the file is; the file stays its owner's.
    explicit PictureInput(FILE* file);

    // Fills `buffer` with the next bytes without taking them; returns how many there were.
    size_t peek(uint8_t* buffer, size_t size) noexcept;
    // Takes up to `size` bytes; fewer only at the end or after a read error.
    size_t read(uint8_t* buffer, size_t size) noexcept;
    // Takes the next piece, at most `size` bytes, valid until the next call; empty at the end.
    size_t next(const uint8_t*& piece, size_t size = SIZE_MAX) noexcept;
    // Whether reading stopped on an error rather than at the end.
    bool failed() const { return readError; }

private:
    const uint8_t* data = nullptr;
    size_t remaining = 0;
    FILE* file = nullptr;
    std::unique_ptr<uint8_t[]> buffer;
    bool readError = false;
};

// What a decoder writes into: called once, with the size from the header, before anything is
// decoded. Returns room for width x height pixels of 0xAARRGGBB, row after row, or throws to
// refuse the picture.
using DecodeTarget = std::function<uint32_t*(int width, int height)>;

} // namespace img

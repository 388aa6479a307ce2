/*
 * Hands out bytes from one read position, held by the FILE itself or, for memory, by data and
 * remaining. Taking bytes moves that position, while peeking puts it back. A read error, once
 * noted, stays set.
 */
#include "libimg/PictureInput.h"

#include <algorithm>

namespace img {

namespace {

constexpr size_t FILE_PIECE_SIZE = 64 * 1024;

} // namespace

PictureInput::PictureInput(const uint8_t* data, size_t size) : data(data), remaining(size) {}

PictureInput::PictureInput(FILE* file) : file(file), buffer(std::make_unique<uint8_t[]>(FILE_PIECE_SIZE)) {}

size_t PictureInput::peek(uint8_t* to, size_t size) noexcept {
    if (!file) {
        const size_t length = std::min(size, remaining);
        std::copy_n(data, length, to);
        return length;
    }
    // Peeking reads ahead and seeks back, so the file must be seekable; if not, the bytes are
    // still returned but the error is set.
    const long position = std::ftell(file);
    const size_t length = read(to, size);
    if (position < 0 || std::fseek(file, position, SEEK_SET) != 0) {
        readError = true;
    }
    return length;
}

size_t PictureInput::read(uint8_t* to, size_t size) noexcept {
    if (file) {
        const size_t length = std::fread(to, 1, size, file);
        readError = readError || (length < size && std::ferror(file));
        return length;
    }
    const size_t length = std::min(size, remaining);
    std::copy_n(data, length, to);
    data += length;
    remaining -= length;
    return length;
}

size_t PictureInput::next(const uint8_t*& piece, size_t size) noexcept {
    if (file) {
        piece = buffer.get();
        // With the default size, 150,000 bytes come as 65,536, 65,536 and 18,928, each piece
        // overwriting the last.
        return read(buffer.get(), std::min(size, FILE_PIECE_SIZE));
    }
    const size_t length = std::min(size, remaining);
    piece = data;
    data += length;
    remaining -= length;
    return length;
}

} // namespace img

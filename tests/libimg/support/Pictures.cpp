/*
 * Turns small images into rows of characters, rows of alpha values or flat pixel lists that tests
 * can compare as plain values, and turns character rows into images. Pixels are 0xAARRGGBB
 * throughout, and ink is the shared rule between a character and its pixel in both directions. The
 * rest supplies awkward input for decoders: a PNG header with another size, and two fixed byte
 * strings.
 */
#include "libimg/support/Pictures.h"

#include "libimg/Color.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include <zlib.h>

namespace test {

namespace {

template <typename Row, typename Convert>
std::vector<Row> rowsOf(const img::Image& image, Convert convert) {
    std::vector<Row> rows(image.getHeight());
    for (int y = 0; y < image.getHeight(); y++) {
        for (int x = 0; x < image.getWidth(); x++) {
            rows[y].push_back(convert(pixelAt(image, x, y)));
        }
    }
    return rows;
}

} // namespace

img::Image imageOf(const Picture& picture) {
    // The picture needs at least one row, as front() on none is undefined. Rows must all be as
    // long as the first: the pixel pointer below runs on without looking at row starts, so a
    // longer row would write past the buffer.
    img::Image image(static_cast<int>(picture.front().size()), static_cast<int>(picture.size()), 0);
    uint32_t* pixel = image.getPixels();
    for (const std::string& row : picture) {
        for (const char character : row) {
            *pixel++ = ink(character);
        }
    }
    return image;
}

Picture pictureOf(const img::Image& image) {
    return rowsOf<std::string>(image, [](uint32_t pixel) {
        // Only an exact round trip through ink counts. 0xFF000041 gives 'A', while 0x80000041
        // gives '?', and so does 0xFF00002E, whose low byte is '.' though the pixel is opaque.
        const auto character = pixel == 0 ? '.' : static_cast<char>(pixel);
        return pixel == ink(character) ? character : '?';
    });
}

AlphaGrid alphasOf(const img::Image& image) {
    return rowsOf<std::vector<int>>(image, [](uint32_t pixel) { return static_cast<int>(img::alphaOf(pixel)); });
}

std::vector<uint32_t> pixelsOf(const img::Image& image) {
    return {image.getPixels(), image.getPixels() + static_cast<size_t>(image.getWidth()) * image.getHeight()};
}

img::Image windowOf(const img::Image& image, int x, int y, int width, int height) {
    img::Image window(width, height, 0);
    image.copyTo(window, x, y);
    return window;
}

namespace {

void putBigEndian(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
    }
}

} // namespace

std::string withClaimedSize(std::string png, uint32_t width, uint32_t height) {
    // The signature (8 bytes), then the header chunk: length, "IHDR", width, height, 5 more bytes, CRC.
    constexpr size_t CHUNK_TYPE = 12;
    constexpr size_t WIDTH = 16;
    constexpr size_t HEIGHT = 20;
    constexpr size_t CRC = 29;
    if (png.size() < CRC + 4 || png.compare(CHUNK_TYPE, 4, "IHDR") != 0) {
        throw std::invalid_argument("Not a PNG file");
    }
    putBigEndian(png, WIDTH, width);
    putBigEndian(png, HEIGHT, height);
    const auto* chunk = reinterpret_cast<const Bytef*>(png.data() + CHUNK_TYPE);
    // The checksum covers type and data, 29 - 12 = 17 bytes, so it is computed after both sizes
    // are in place.
    putBigEndian(png, CRC, static_cast<uint32_t>(crc32(0, chunk, CRC - CHUNK_TYPE)));
    return png;
}

int largestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // 256 is above any channel difference, so the loop cannot lower it.
    int largest = a.size() == b.size() ? 0 : 256;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int difference = static_cast<int>(a[i] >> shift & 0xFF) - static_cast<int>(b[i] >> shift & 0xFF);
            largest = std::max(largest, std::abs(difference));
        }
    }
    return largest;
}

const std::vector<HostilePicture>& hostilePictures() {
    static const std::vector<HostilePicture> pictures = {
        // 16 bytes of a 16-bit PNM that claim 44 x 6444 pixels: the conversion of its samples wrote
        // far past the buffer.
        {"a 16-bit PNM", "P644 6444 40000\n"},
        // A run-length encoded Radiance scanline whose counts, read past the end, are 0: the loop
        // over them never ends.
        {"an endless HDR", std::string("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 8\n\x02\x02\x00\x08", 49)},
    };
    return pictures;
}

} // namespace test

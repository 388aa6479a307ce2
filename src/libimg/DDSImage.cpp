#include "libimg/DDSImage.h"

#include "platform/Platform.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace img {

namespace {

constexpr size_t HEADER_SIZE = 4 + 124;
constexpr uint32_t HEADER_FLAG_MIPMAPCOUNT = 0x20000;
constexpr uint32_t PIXEL_FORMAT_FLAG_FOURCC = 0x4;

uint32_t readLE32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

constexpr uint32_t fourCC(const char (&code)[5]) {
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16 |
           uint32_t(uint8_t(code[3])) << 24;
}

enum class Format { DXT1, DXT3, DXT5 };

struct Texture {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t levels = 0;
    Format format = Format::DXT1;
    size_t blockBytes = 0;
};

// A level's side, never below one pixel.
uint32_t levelSide(uint32_t side, uint32_t level) {
    return level >= 32 ? 1 : std::max<uint32_t>(1, side >> level);
}

size_t levelBytes(const Texture& texture, uint32_t level) {
    const size_t columns = (size_t{levelSide(texture.width, level)} + 3) / 4;
    const size_t rows = (size_t{levelSide(texture.height, level)} + 3) / 4;
    return columns * rows * texture.blockBytes;
}

// Throws an empty-message error for anything the header gets wrong; the caller names the file.
Texture readHeader(const uint8_t* header) {
    if (std::memcmp(header, "DDS ", 4) != 0 || readLE32(header + 4) != 124 || readLE32(header + 76) != 32) {
        throw std::runtime_error("");
    }
    Texture texture;
    texture.height = readLE32(header + 12);
    texture.width = readLE32(header + 16);
    if (texture.width == 0 || texture.height == 0 ||
        uint64_t{texture.width} * texture.height > DDSImage::MAX_DDS_PIXELS) {
        throw std::runtime_error("");
    }
    const uint32_t mipCount = readLE32(header + 28);
    texture.levels = (readLE32(header + 8) & HEADER_FLAG_MIPMAPCOUNT) && mipCount > 0 ? mipCount : 1;
    // A header may claim more levels than there are down to one pixel.
    uint32_t fullChain = 1;
    while (levelSide(texture.width, fullChain - 1) > 1 || levelSide(texture.height, fullChain - 1) > 1) {
        ++fullChain;
    }
    texture.levels = std::min(texture.levels, fullChain);

    if (!(readLE32(header + 80) & PIXEL_FORMAT_FLAG_FOURCC)) {
        throw std::runtime_error("");
    }
    const uint32_t format = readLE32(header + 84);
    if (format == fourCC("DXT1")) {
        texture.format = Format::DXT1;
        texture.blockBytes = 8;
    } else if (format == fourCC("DXT3")) {
        texture.format = Format::DXT3;
        texture.blockBytes = 16;
    } else if (format == fourCC("DXT5")) {
        texture.format = Format::DXT5;
        texture.blockBytes = 16;
    } else {
        throw std::runtime_error("");
    }
    return texture;
}

uint32_t readLE16(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8;
}

// A 5:6:5 colour as 0x00RRGGBB, each channel widened by repeating its top bits.
uint32_t widen565(uint32_t packed) {
    const uint32_t red = packed >> 11 & 0x1F;
    const uint32_t green = packed >> 5 & 0x3F;
    const uint32_t blue = packed & 0x1F;
    return (red << 3 | red >> 2) << 16 | (green << 2 | green >> 4) << 8 | (blue << 3 | blue >> 2);
}

// Each channel of two 0x00RRGGBB colours weighted A : B and divided by A + B, rounded down. The
// weights are constants so that the divisions become multiplications.
template <uint32_t A, uint32_t B> uint32_t mix(uint32_t first, uint32_t second) {
    uint32_t mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t channel = (A * (first >> shift & 0xFF) + B * (second >> shift & 0xFF)) / (A + B);
        mixed |= channel << shift;
    }
    return mixed;
}

// The 16 pixels of a colour block in 0xAARRGGBB, row by row. A DXT1 block whose first colour is
// not above the second has three colours and transparent black; DXT3 and DXT5 always have four,
// opaque here, and take their alpha from their own block afterwards.
void decodeColours(const uint8_t* block, bool dxt1, uint32_t* pixels) {
    const uint32_t first = readLE16(block);
    const uint32_t second = readLE16(block + 2);
    uint32_t palette[4];
    palette[0] = 0xFF000000 | widen565(first);
    palette[1] = 0xFF000000 | widen565(second);
    if (dxt1 && first <= second) {
        palette[2] = 0xFF000000 | mix<1, 1>(palette[0], palette[1]);
        palette[3] = 0;
    } else {
        palette[2] = 0xFF000000 | mix<2, 1>(palette[0], palette[1]);
        palette[3] = 0xFF000000 | mix<1, 2>(palette[0], palette[1]);
    }
    for (int row = 0; row < 4; ++row) {
        const uint32_t indices = block[4 + row];
        for (int column = 0; column < 4; ++column) {
            pixels[4 * row + column] = palette[indices >> (2 * column) & 3];
        }
    }
}

void setAlpha(uint32_t& pixel, uint32_t alpha) {
    pixel = (pixel & 0x00FFFFFF) | alpha << 24;
}

// Four bits a pixel, low half of each byte first.
void decodeExplicitAlpha(const uint8_t* block, uint32_t* pixels) {
    for (int i = 0; i < 16; ++i) {
        const uint32_t nibble = block[i / 2] >> (4 * (i % 2)) & 0xF;
        setAlpha(pixels[i], nibble * 17);
    }
}

// Two end values and three-bit indices into eight steps between them: six and the two extremes
// when the first end is not above the second.
void decodeInterpolatedAlpha(const uint8_t* block, uint32_t* pixels) {
    const uint32_t first = block[0];
    const uint32_t second = block[1];
    uint32_t steps[8] = {first, second};
    if (first > second) {
        for (uint32_t i = 1; i <= 6; ++i) {
            steps[1 + i] = ((7 - i) * first + i * second) / 7;
        }
    } else {
        for (uint32_t i = 1; i <= 4; ++i) {
            steps[1 + i] = ((5 - i) * first + i * second) / 5;
        }
        steps[6] = 0;
        steps[7] = 255;
    }
    uint64_t indices = 0;
    for (int i = 0; i < 6; ++i) {
        indices |= uint64_t{block[2 + i]} << (8 * i);
    }
    for (int i = 0; i < 16; ++i) {
        setAlpha(pixels[i], steps[indices >> (3 * i) & 7]);
    }
}

void decodeBlock(const uint8_t* block, Format format, uint32_t* pixels) {
    switch (format) {
    case Format::DXT1:
        decodeColours(block, true, pixels);
        break;
    case Format::DXT3:
        decodeColours(block + 8, false, pixels);
        decodeExplicitAlpha(block, pixels);
        break;
    case Format::DXT5:
        decodeColours(block + 8, false, pixels);
        decodeInterpolatedAlpha(block, pixels);
        break;
    }
}

// On the calling thread: the simulator beside us needs every other core.
void decodeLevel(const uint8_t* blocks, Format format, size_t blockBytes, Image& image) {
    const int width = image.getWidth();
    const int height = image.getHeight();
    uint32_t* pixels = image.getPixels();
    uint32_t decoded[16];
    for (int top = 0; top < height; top += 4) {
        const int rows = std::min(4, height - top);
        for (int left = 0; left < width; left += 4) {
            decodeBlock(blocks, format, decoded);
            blocks += blockBytes;
            // The last blocks of a side that is no multiple of four stick out of the image.
            const int columns = std::min(4, width - left);
            uint32_t* target = pixels + static_cast<size_t>(top) * static_cast<size_t>(width) + left;
            for (int row = 0; row < rows; ++row, target += width) {
                if (columns == 4) {
                    std::memcpy(target, decoded + 4 * row, sizeof(uint32_t) * 4);
                } else {
                    std::memcpy(target, decoded + 4 * row, sizeof(uint32_t) * static_cast<size_t>(columns));
                }
            }
        }
    }
}

} // namespace

DDSImage::DDSImage(const std::string& path, int mipLevel) {
    const std::string loadError = "Couldn't load DDS: " + path;
    std::ifstream file(platform::UTF8ToACP(path), std::ios::binary);
    std::array<uint8_t, HEADER_SIZE> header{};
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size())) {
        throw std::runtime_error(loadError);
    }
    Texture texture;
    try {
        texture = readHeader(header.data());
    } catch (const std::runtime_error&) {
        throw std::runtime_error(loadError);
    }

    file.seekg(0, std::ios::end);
    const auto fileEnd = file.tellg();
    if (fileEnd < 0) {
        throw std::runtime_error(loadError);
    }
    const auto fileSize = static_cast<uint64_t>(fileEnd);

    // The levels in front of the wanted one, and that level itself, must lie in the file.
    const uint32_t wanted = mipLevel < 0 ? texture.levels : static_cast<uint32_t>(mipLevel);
    const uint32_t loaded = std::min(texture.levels, wanted + 1);
    uint64_t offset = HEADER_SIZE;
    uint64_t end = HEADER_SIZE;
    for (uint32_t level = 0; level < loaded; ++level) {
        offset = end;
        end += levelBytes(texture, level);
    }
    if (end > fileSize) {
        throw std::runtime_error(loadError);
    }
    if (wanted >= texture.levels) {
        throw std::runtime_error("Couldn't decompress mip level from DDS");
    }

    std::vector<uint8_t> blocks(static_cast<size_t>(end - offset));
    file.seekg(static_cast<std::streamoff>(offset));
    if (!file.read(reinterpret_cast<char*>(blocks.data()), static_cast<std::streamsize>(blocks.size()))) {
        throw std::runtime_error(loadError);
    }

    const auto width = static_cast<int>(levelSide(texture.width, wanted));
    const auto height = static_cast<int>(levelSide(texture.height, wanted));
    resize(width, height, 0);
    decodeLevel(blocks.data(), texture.format, texture.blockBytes, *this);
}

} // namespace img

#include "libimg/DDSImage.h"

#include "platform/Platform.h"

#include <squish.h>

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

struct Texture {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t levels = 0;
    int squishFormat = 0;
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
        texture.squishFormat = squish::kDxt1;
        texture.blockBytes = 8;
    } else if (format == fourCC("DXT3")) {
        texture.squishFormat = squish::kDxt3;
        texture.blockBytes = 16;
    } else if (format == fourCC("DXT5")) {
        texture.squishFormat = squish::kDxt5;
        texture.blockBytes = 16;
    } else {
        throw std::runtime_error("");
    }
    return texture;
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
    auto* bytes = reinterpret_cast<uint8_t*>(getPixels());
    squish::DecompressImage(bytes, width, height, blocks.data(), texture.squishFormat);

    // squish writes R, G, B, A; the image keeps B, G, R, A in memory.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i) {
        std::swap(bytes[4 * i], bytes[4 * i + 2]);
    }
}

} // namespace img

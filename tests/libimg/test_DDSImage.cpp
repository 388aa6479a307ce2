#include "libimg/DDSImage.h"

#include "libimg/support/Views.h"
#include "mapgen/DdsWriter.h"
#include "support/Files.h"

#include <gmock/gmock.h>
#include <squish.h>

#include <cstdlib>
#include <filesystem>
#include <random>

using img::DDSImage;
using mapgen::DxtFormat;
using test::pixelAt;
using testing::StartsWith;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

constexpr const char* MISSING_LEVEL = "Couldn't decompress mip level from DDS";

// Smooth colours, with alpha falling from left to right and a fully transparent corner.
img::Image gradient(int width, int height) {
    img::Image image(width, height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t alpha = x + y < 6 ? 0 : 255 - 160 * x / width;
            image.drawPixel(x, y, alpha << 24 | (40 + 200 * x / width) << 16 | (220 - 150 * y / height) << 8 | 90);
        }
    }
    return image;
}

int channel(uint32_t pixel, int shift) {
    return static_cast<int>(pixel >> shift & 0xFF);
}

void expectClose(const img::Image& decoded, const img::Image& source, DxtFormat format) {
    ASSERT_EQ(decoded.getWidth(), source.getWidth());
    ASSERT_EQ(decoded.getHeight(), source.getHeight());
    for (int y = 0; y < source.getHeight(); ++y) {
        for (int x = 0; x < source.getWidth(); ++x) {
            const uint32_t want = pixelAt(source, x, y);
            const uint32_t got = pixelAt(decoded, x, y);
            // DXT1 keeps one bit of alpha: below half is transparent black, otherwise opaque.
            const int wantAlpha = format == DxtFormat::DXT1 ? (channel(want, 24) < 128 ? 0 : 255) : channel(want, 24);
            ASSERT_LE(std::abs(channel(got, 24) - wantAlpha), 9) << x << ", " << y;
            if (wantAlpha == 0) {
                continue;
            }
            for (int shift : {0, 8, 16}) {
                ASSERT_LE(std::abs(channel(got, shift) - channel(want, shift)), 12) << x << ", " << y;
            }
        }
    }
}

TEST(DDSImageTest, DecodesEachFormatCloseToItsSource) {
    const test::TempDir dir;
    const img::Image source = gradient(64, 36);
    for (const auto format : {DxtFormat::DXT1, DxtFormat::DXT3, DxtFormat::DXT5}) {
        const std::string path = dir.write("texture.dds", mapgen::encodeDds(source, format, 1));
        expectClose(DDSImage(path, 0), source, format);
    }
}

TEST(DDSImageTest, ReadsTheAskedMipLevel) {
    const test::TempDir dir;
    // Each level in a colour of its own; sides that are not a multiple of four end in partial blocks.
    const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFFFFFF00};
    std::vector<img::Image> levels;
    for (int level = 0; level < 6; ++level) {
        levels.emplace_back(std::max(1, 40 >> level), std::max(1, 24 >> level), colours[level]);
    }
    const std::string path = dir.write("levels.dds", mapgen::encodeDds(levels, DxtFormat::DXT5));

    for (int level = 0; level < 6; ++level) {
        const DDSImage image(path, level);
        EXPECT_EQ(image.getWidth(), levels[level].getWidth());
        EXPECT_EQ(image.getHeight(), levels[level].getHeight());
        EXPECT_EQ(pixelAt(image, image.getWidth() - 1, image.getHeight() - 1), colours[level]) << "level " << level;
    }
    for (int level : {6, 10, -1}) {
        EXPECT_THAT([&] { DDSImage(path, level); }, ThrowsMessage<std::runtime_error>(StrEq(MISSING_LEVEL)));
    }
}

TEST(DDSImageTest, RefusesFilesThatDoNotHoldWhatTheirHeaderClaims) {
    const test::TempDir dir;
    const std::string good = mapgen::encodeDds(gradient(64, 64), DxtFormat::DXT1, 7);
    const auto changed = [&](size_t offset, uint32_t value) {
        std::string bytes = good;
        mapgen::putLE32(bytes, offset, value);
        return bytes;
    };
    const struct {
        std::string name, bytes;
        int level;
        std::string message; // empty for "Couldn't load DDS: " and the path
    } cases[] = {
        {"header-only.dds", good.substr(0, 128), 0, ""},
        {"cut-in-level-0.dds", good.substr(0, 128 + 2047), 0, ""},
        {"cut-in-level-4.dds", good.substr(0, good.size() - 20), 4, ""},
        {"cut-before-level-4.dds", good.substr(0, good.size() - 20), 3, "ok"},
        {"lying-size.dds", changed(16, 1 << 16), 0, ""},
        {"lying-height.dds", changed(12, 1u << 31), 0, ""},
        {"no-width.dds", changed(16, 0), 0, ""},
        {"more-levels-than-pixels.dds", changed(28, 40), 7, MISSING_LEVEL},
        {"unknown-format.dds", changed(84, 0x31495441), 0, ""},
        {"not-dds.dds", changed(0, 0x20534444 ^ 1), 0, ""},
        {"short.dds", "DDS ", 0, ""},
    };
    for (const auto& c : cases) {
        const std::string path = dir.write(c.name, c.bytes);
        if (c.message == "ok") {
            EXPECT_NO_THROW(DDSImage(path, c.level)) << c.name;
            continue;
        }
        const std::string message = c.message.empty() ? "Couldn't load DDS: " + path : c.message;
        EXPECT_THAT([&] { DDSImage(path, c.level); }, ThrowsMessage<std::runtime_error>(StrEq(message))) << c.name;
    }
}

// libsquish's decoder of one block, in the image's 0xAARRGGBB, as the reference.
uint32_t referencePixel(const uint8_t* block, DxtFormat format, int x, int y) {
    const int flags = format == DxtFormat::DXT1 ? squish::kDxt1 : format == DxtFormat::DXT3 ? squish::kDxt3
                                                                                         : squish::kDxt5;
    uint8_t rgba[64];
    squish::Decompress(rgba, block, flags);
    const uint8_t* p = rgba + 4 * (4 * y + x);
    return uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

// Random blocks hold every mode: DXT1 with three colours and transparency (first colour not above
// the second) as well as four, DXT5 with six and with eight alpha steps.
TEST(DDSImageTest, DecodesRandomBlocksAsTheReferenceDecoder) {
    const test::TempDir dir;
    std::mt19937 random(7);
    for (const auto format : {DxtFormat::DXT1, DxtFormat::DXT3, DxtFormat::DXT5}) {
        // The second size ends in partial blocks on the right and at the bottom.
        for (const auto& [width, height] : {std::pair{64, 48}, std::pair{13, 10}}) {
            const int columns = (width + 3) / 4;
            const int rows = (height + 3) / 4;
            std::string blocks(static_cast<size_t>(columns * rows) * mapgen::blockBytes(format), '\0');
            for (char& byte : blocks) {
                byte = static_cast<char>(random());
            }
            const std::string path = dir.write("random.dds", mapgen::wrapDds(width, height, format, 1, blocks));
            const DDSImage image(path, 0);
            ASSERT_EQ(image.getWidth(), width);
            ASSERT_EQ(image.getHeight(), height);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const auto* block = reinterpret_cast<const uint8_t*>(blocks.data()) +
                                        static_cast<size_t>(y / 4 * columns + x / 4) * mapgen::blockBytes(format);
                    ASSERT_EQ(pixelAt(image, x, y), referencePixel(block, format, x % 4, y % 4))
                        << static_cast<int>(format) << " " << width << " at " << x << ", " << y;
                }
            }
        }
    }
}

// Blocks whose first row picks palette entries 0, 1, 2, 3 (DXT5: the first two rows entries 0 to 7).
TEST(DDSImageTest, ExpandsPalettesAsTheFormatsDefine) {
    const test::TempDir dir;
    const std::string opaqueIndices = {'\xE4', '\0', '\0', '\0'};
    const std::string stepAlpha = {'\x88', '\xC6', '\xFA', '\0', '\0', '\0'};
    const struct {
        const char* name;
        DxtFormat format;
        std::string block;
        std::vector<uint32_t> pixels;
    } cases[] = {
        // Red over blue: four colours, thirds rounded down.
        {"dxt1-four", DxtFormat::DXT1, std::string("\x00\xF8\x1F\x00", 4) + opaqueIndices,
         {0xFFFF0000, 0xFF0000FF, 0xFFAA0055, 0xFF5500AA}},
        // Blue before red: three colours and transparent black.
        {"dxt1-three", DxtFormat::DXT1, std::string("\x1F\x00\x00\xF8", 4) + opaqueIndices,
         {0xFF0000FF, 0xFFFF0000, 0xFF7F007F, 0x00000000}},
        // Equal colours count as three; the five and six bits widen by repeating their top bits.
        {"dxt1-equal", DxtFormat::DXT1, std::string("\x21\x08\x21\x08", 4) + opaqueIndices,
         {0xFF080408, 0xFF080408, 0xFF080408, 0x00000000}},
        // DXT3 and DXT5 colours always have four entries.
        {"dxt3", DxtFormat::DXT3, std::string("\x10\xF2\0\0\0\0\0\0\x1F\x00\x00\xF8", 12) + opaqueIndices,
         {0x000000FF, 0x11FF0000, 0x225500AA, 0xFFAA0055}},
        {"dxt5-eight", DxtFormat::DXT5, std::string("\xC8\x64", 2) + stepAlpha + std::string("\xFF\xFF\xFF\xFF", 4) + std::string(4, '\0'),
         {0xC8FFFFFF, 0x64FFFFFF, 0xB9FFFFFF, 0xABFFFFFF, 0x9DFFFFFF, 0x8EFFFFFF, 0x80FFFFFF, 0x72FFFFFF}},
        {"dxt5-six", DxtFormat::DXT5, std::string("\x64\xC8", 2) + stepAlpha + std::string("\xFF\xFF\xFF\xFF", 4) + std::string(4, '\0'),
         {0x64FFFFFF, 0xC8FFFFFF, 0x78FFFFFF, 0x8CFFFFFF, 0xA0FFFFFF, 0xB4FFFFFF, 0x00FFFFFF, 0xFFFFFFFF}},
    };
    for (const auto& c : cases) {
        const DDSImage image(dir.write(std::string(c.name) + ".dds", mapgen::wrapDds(4, 4, c.format, 1, c.block)), 0);
        for (size_t i = 0; i < c.pixels.size(); ++i) {
            EXPECT_EQ(pixelAt(image, static_cast<int>(i % 4), static_cast<int>(i / 4)), c.pixels[i])
                << c.name << " pixel " << i;
        }
    }
}

size_t threadCount() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

// The simulator needs the other cores: a texture is decoded on the calling thread alone.
TEST(DDSImageTest, DecodesWithoutStartingThreads) {
    const test::TempDir dir;
    // Written without the compressor, which would start threads of its own.
    const std::string blocks(256 * 256 / 16 * 8, '\x5A');
    const std::string path = dir.write("plain.dds", mapgen::wrapDds(256, 256, DxtFormat::DXT1, 1, blocks));
    // A fresh process of its own, so that no earlier test's threads hide or add any.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const size_t before = threadCount();
            const DDSImage image(path, 0);
            std::fprintf(stderr, "threads: %zu before, %zu after", before, threadCount());
            std::_Exit(threadCount() == before ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(DDSImageTest, NamesAMissingFileAsGiven) {
    const std::string path = "no such folder/../+50+000.dds";
    EXPECT_THAT([&] { DDSImage(path, 0); }, ThrowsMessage<std::runtime_error>(StrEq("Couldn't load DDS: " + path)));
}

} // namespace

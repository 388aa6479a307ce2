#include "libimg/DDSImage.h"

#include "libimg/support/Views.h"
#include "mapgen/DdsWriter.h"
#include "support/Files.h"

#include <gmock/gmock.h>

#include <cstdlib>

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

TEST(DDSImageTest, NamesAMissingFileAsGiven) {
    const std::string path = "no such folder/../+50+000.dds";
    EXPECT_THAT([&] { DDSImage(path, 0); }, ThrowsMessage<std::runtime_error>(StrEq("Couldn't load DDS: " + path)));
}

} // namespace

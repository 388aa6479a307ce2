/*
 * Checks loading a TIFF in two steps: loadTIFF opens the file and learns the full size, and
 * loadFullImage reads the pixels later. Good files come from the map generator's writer, broken
 * ones from its damaging variants or from bytes put together here. The failure tests look beyond
 * the exception at what stays behind, namely open files, memory use and the image's state.
 */
#include "libimg/XTiffImage.h"

#include "libimg/support/Views.h"
#include "mapgen/TiffWriter.h"
#include "support/Files.h"
#include "support/Process.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

using img::XTiffImage;
using test::pixelAt;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

// Counts the entries of the process's descriptor directory on Linux. The descriptor used for
// listing is counted too, which cancels out when two results are compared.
size_t openFiles() {
    const std::filesystem::directory_iterator descriptors("/proc/self/fd");
    return static_cast<size_t>(std::distance(begin(descriptors), end(descriptors)));
}

// Pure red, green and blue reveal swapped channels, and 123456 in the second row reveals rows in
// the wrong order. The two pixels not drawn stay black.
img::Image colours() {
    img::Image image(3, 2, 0xFF000000);
    image.drawPixel(0, 0, 0xFFFF0000);
    image.drawPixel(1, 0, 0xFF00FF00);
    image.drawPixel(2, 0, 0xFF0000FF);
    image.drawPixel(0, 1, 0xFF123456);
    return image;
}

TEST(XTiffImageTest, KnowsItsSizeAtOnceAndReadsThePixelsInTheImagesOrder) {
    const test::TempDir dir;
    const std::string path = dir.path() + "colours.tif";
    mapgen::writeTiff(path, colours(), std::nullopt);

    XTiffImage image;
    image.loadTIFF(path);
    EXPECT_EQ(image.getFullWidth(), 3);
    EXPECT_EQ(image.getFullHeight(), 2);
    // The image itself has no pixels yet; only the full size is known.
    EXPECT_EQ(image.getWidth(), 0);
    EXPECT_NE(image.getXtiffHandle(), nullptr);

    image.loadFullImage();
    ASSERT_EQ(image.getWidth(), 3);
    ASSERT_EQ(image.getHeight(), 2);
    EXPECT_EQ(pixelAt(image, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixelAt(image, 1, 0), 0xFF00FF00u);
    EXPECT_EQ(pixelAt(image, 2, 0), 0xFF0000FFu);
    EXPECT_EQ(pixelAt(image, 0, 1), 0xFF123456u);
    EXPECT_EQ(pixelAt(image, 2, 1), 0xFF000000u);

    // A second call reads nothing: what was drawn since stays.
    image.drawPixel(2, 1, 0xFFFFFFFF);
    image.loadFullImage();
    EXPECT_EQ(pixelAt(image, 2, 1), 0xFFFFFFFFu);
}

TEST(XTiffImageTest, RefusesFilesItCannotUseAndLeavesNoneOpen) {
    const test::TempDir dir;
    const std::string notTiff = dir.write("notes.tif", "These are not the pixels you are looking for.\n");
    const std::string huge = dir.path() + "huge.tif";
    // 400 million pixels, refused by loadTIFF from the size alone. The rasters of 16384 x 16384
    // further down still pass that step.
    mapgen::writeTiffWithoutPixels(huge, 20000, 20000);
    const std::string empty = dir.write("empty.tif", "");

    const struct {
        std::string path, message;
    } cases[] = {{dir.path() + "missing.tif", "TIFF error"},
                 {notTiff, "TIFF error"},
                 {empty, "TIFF error"},
                 {huge, "TIFF too large: 20000 x 20000"}};
    const size_t before = openFiles();
    for (const auto& c : cases) {
        XTiffImage image;
        EXPECT_THAT([&] { image.loadTIFF(c.path); }, ThrowsMessage<std::runtime_error>(StrEq(c.message))) << c.path;
        EXPECT_EQ(image.getXtiffHandle(), nullptr);
        EXPECT_EQ(image.getFullWidth(), 0);
        // The image is still alive here, so the failed loadTIFF must have closed the file itself
        // and not left it to the destructor.
        EXPECT_EQ(openFiles(), before) << c.path;
    }
}

TEST(XTiffImageTest, AFailedReadLeavesTheImageUnloadedAndCanBeTriedAgain) {
    const test::TempDir dir;
    const std::string path = dir.path() + "damaged.tif";
    mapgen::writeDamagedTiff(path, std::nullopt);
    XTiffImage image;
    image.loadTIFF(path);
    // The second round shows that a failure leaves the file open for another attempt, which then
    // reports the same error.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THAT([&] { image.loadFullImage(); }, ThrowsMessage<std::runtime_error>(StrEq("TIFF error")));
        EXPECT_FALSE(image.isFullImageLoaded());
        EXPECT_EQ(image.getWidth(), 0);
    }
}

// A little-endian TIFF of 8-bit grey pixels, written byte by byte so that its tags may claim
// what a TIFF writer would never write. Each tag holds one value; offsets count from the file's start.
struct Tag {
    uint16_t id;
    uint32_t value;
};

// Writes the header, a directory of 12 bytes per tag and then the payload. Tags are stored in the
// order given, and TIFF wants them ascending by id, so callers must list them that way.
std::string craftedTiff(std::vector<Tag> tags, size_t payload) {
    std::string bytes = "II";
    const auto put = [&](uint64_t value, int size) {
        // Lowest byte first: put(42, 2) appends 2A 00.
        for (int i = 0; i < size; ++i) {
            bytes += static_cast<char>(value >> (8 * i) & 0xFF);
        }
    };
    put(42, 2);
    // The directory starts at byte 8, right after the mark, the number 42 and this offset.
    put(8, 4);
    put(tags.size(), 2);
    for (const Tag& tag : tags) {
        put(tag.id, 2);
        put(4, 2); // LONG
        put(1, 4);
        put(tag.value, 4);
    }
    // Zero means that no further directory follows.
    put(0, 4);
    bytes.append(payload, '\x80');
    return bytes;
}

TEST(XTiffImageTest, RefusesAHugeRasterWhoseStripsOrTilesAreNotInTheFile) {
    // 16384 x 16384 pixels of 8-bit grey, stored from byte 8 + 2 + 9 * 12 + 4 = 122 on.
    constexpr uint32_t SIDE = 16384;
    constexpr uint32_t DATA = 122;
    // Nine tags and 162 bytes of payload make a file of 122 + 162 = 284 bytes. The arguments only
    // change what the tags claim, not the file's length.
    const auto strips = [&](uint32_t rowsPerStrip, uint32_t offset, uint32_t byteCount) {
        return craftedTiff({{256, SIDE}, {257, SIDE}, {258, 8}, {259, 1}, {262, 1}, {273, offset}, {277, 1},
                            {278, rowsPerStrip}, {279, byteCount}},
                           162);
    };
    // One tag more than for strips moves the data by 12 bytes to 134, and the shorter payload
    // again ends the file at 284.
    const auto tiles = [&](uint32_t offset, uint32_t byteCount) {
        return craftedTiff({{256, SIDE}, {257, SIDE}, {258, 8}, {259, 1}, {262, 1}, {277, 1}, {322, 256},
                            {323, 256}, {324, offset}, {325, byteCount}},
                           150);
    };
    const struct {
        std::string name, bytes;
    } cases[] = {
        // One strip is stored where 16384 are needed.
        {"missing strips", strips(1, DATA, 16)},
        {"strip beyond the end", strips(SIDE, 1 << 20, 16)},
        {"strip running over the end", strips(SIDE, DATA, 1 << 20)},
        {"empty strip", strips(SIDE, DATA, 0)},
        // One tile where 64 x 64 are needed.
        {"missing tiles", tiles(DATA + 12, 16)},
    };
    const test::TempDir dir;
    const size_t before = test::peakMemory();
    for (const auto& c : cases) {
        const std::string path = dir.write("crafted.tif", c.bytes);
        ASSERT_LT(c.bytes.size(), 300u);
        XTiffImage image;
        // Succeeds, as the directory is readable and the size allowed. The missing data has to be
        // noticed by loadFullImage before it allocates the raster.
        image.loadTIFF(path);
        EXPECT_EQ(image.getFullWidth(), 16384);
        EXPECT_THAT([&] { image.loadFullImage(); }, ThrowsMessage<std::runtime_error>(StrEq("TIFF error")))
            << c.name;
        // The raster would need a gigabyte.
        EXPECT_LT(test::peakMemory(), before + (size_t{64} << 20)) << c.name;
        EXPECT_FALSE(image.isFullImageLoaded());
        EXPECT_EQ(image.getWidth(), 0);
    }
}

TEST(XTiffImageTest, AnErrorIsReportedOnlyToTheThreadThatCausedIt) {
    const test::TempDir dir;
    // The failure happens on a thread of its own and is over before the check below. If threads
    // shared the error state, that check would throw on this one.
    std::thread([&] {
        XTiffImage image;
        EXPECT_THROW(image.loadTIFF(dir.path() + "missing.tif"), std::runtime_error);
    }).join();
    EXPECT_NO_THROW(XTiffImage::checkLibraryError());
}

} // namespace

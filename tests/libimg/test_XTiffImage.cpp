#include "libimg/XTiffImage.h"

#include "libimg/support/Views.h"
#include "mapgen/TiffWriter.h"
#include "support/Files.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <thread>

using img::XTiffImage;
using test::pixelAt;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

size_t openFiles() {
    const std::filesystem::directory_iterator descriptors("/proc/self/fd");
    return static_cast<size_t>(std::distance(begin(descriptors), end(descriptors)));
}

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
        EXPECT_EQ(openFiles(), before) << c.path;
    }
}

TEST(XTiffImageTest, AFailedReadLeavesTheImageUnloadedAndCanBeTriedAgain) {
    const test::TempDir dir;
    const std::string path = dir.path() + "damaged.tif";
    mapgen::writeDamagedTiff(path, std::nullopt);
    XTiffImage image;
    image.loadTIFF(path);
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THAT([&] { image.loadFullImage(); }, ThrowsMessage<std::runtime_error>(StrEq("TIFF error")));
        EXPECT_FALSE(image.isFullImageLoaded());
        EXPECT_EQ(image.getWidth(), 0);
    }
}

TEST(XTiffImageTest, AnErrorIsReportedOnlyToTheThreadThatCausedIt) {
    const test::TempDir dir;
    std::thread([&] {
        XTiffImage image;
        EXPECT_THROW(image.loadTIFF(dir.path() + "missing.tif"), std::runtime_error);
    }).join();
    EXPECT_NO_THROW(XTiffImage::checkLibraryError());
}

} // namespace

/*
 * Checks ImageSource, which offers one picture as tiles, on plain pictures with a few coloured
 * marks. Tiles measure 256 pixels and two zoom steps double the size, so one step is a factor of
 * about 1.414. The first tests ask the source directly for ranges, names and pixels; the last two
 * put it under a Stitcher, where calibration, centring and the exchange of the picture have to
 * work with tiles that load in the background.
 */
#include "maps/sources/ImageSource.h"

#include "libimg/Stitcher.h"
#include "libimg/support/Views.h"

#include <gmock/gmock.h>

using maps::ImageSource;
using test::pixelAt;
using testing::DoubleNear;
using testing::Pair;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

constexpr uint32_t DAY = 0xFFFFFFFF;
constexpr uint32_t NIGHT = 0xFF202020;
constexpr uint32_t RED = 0xFFFF0000;

std::shared_ptr<img::Image> picture(uint32_t color, int width = 1024, int height = 768) {
    return std::make_shared<img::Image>(width, height, color);
}

TEST(ImageSourceTest, ZoomRangeFollowsTheLargerSide) {
    // In every row initial is half of min, rounded away from zero: -3 gives -2 and 15 gives 8. A
    // side of 1024 measures about 362 pixels at -3, and 3000 about 265 at -7. An empty picture
    // gets finite zooms too.
    const struct {
        int width, height, min, initial;
    } cases[] = {{1024, 768, -3, -2}, {10, 2048, -5, -3}, {3000, 10, -7, -4}, {512, 10, -1, -1}, {363, 10, -1, -1},
                 {300, 10, 0, 0},     {181, 10, 1, 1},    {100, 80, 2, 1},    {0, 0, 15, 8}};
    for (const auto& c : cases) {
        const ImageSource source(picture(DAY, c.width, c.height));
        EXPECT_EQ(source.getMinZoomLevel(), c.min) << c.width << " x " << c.height;
        EXPECT_EQ(source.getInitialZoomLevel(), c.initial) << c.width << " x " << c.height;
    }
}

TEST(ImageSourceTest, OffersTheTilesThatCoverThePicture) {
    ImageSource source(picture(DAY));
    // At zoom 0 the picture has 4 x 3 tiles; at -2 it is 512 x 384, so column 2 is outside while
    // the half-filled row 1 counts. Column 1 << 24 would start at pixel 2^32, which wraps to 0 in
    // 32 bits and would then look valid.
    const struct {
        int page, x, y, zoom;
        std::string name; // empty for an invalid tile
    } cases[] = {{0, 3, 2, 0, "0/3/2"}, {0, 1, 1, -2, "-2/1/1"}, {0, 4, 0, 0, ""},  {0, 0, 3, 0, ""}, {0, 2, 0, -2, ""},
                 {0, -1, 0, 0, ""},     {0, 1 << 24, 0, 0, ""},  {0, 0, -1, 0, ""}, {1, 0, 0, 0, ""}};
    for (const auto& c : cases) {
        auto name = [&] { return source.getUniqueTileName(c.page, c.x, c.y, c.zoom); };
        EXPECT_EQ(source.isTileValid(c.page, c.x, c.y, c.zoom), !c.name.empty());
        if (c.name.empty()) {
            EXPECT_THAT(name, ThrowsMessage<std::runtime_error>(StrEq("Invalid coordinates")));
        } else {
            EXPECT_EQ(name(), c.name);
        }
    }
    EXPECT_THAT([&] { source.loadTileImage(1, 0, 0, 0); },
                ThrowsMessage<std::runtime_error>(StrEq("Invalid page for image")));
    EXPECT_EQ(source.suggestInitialCenter(0), img::TilePoint(1.0, 0.375));
}

TEST(ImageSourceTest, CutsTilesSharpAtNaturalSizeAndTransparentBeyondThePicture) {
    const auto chart = picture(DAY);
    chart->drawPixel(300, 600, RED);
    chart->fillRectangle(724, 724, 800, 767, RED);
    ImageSource source(chart);

    const auto natural = source.loadTileImage(0, 1, 2, 0);
    // Tile 1/2 starts at pixel (256, 512), so the red dot at (300, 600) lands on (44, 88). Its
    // neighbour keeps the pure background colour, which smoothing would have tinted.
    EXPECT_EQ(pixelAt(*natural, 44, 88), RED);
    EXPECT_EQ(pixelAt(*natural, 45, 88), DAY);

    EXPECT_EQ(pixelAt(*source.loadTileImage(0, 0, 0, -3), 255, 255), DAY);
    const auto corner = source.loadTileImage(0, 1, 1, -3);
    EXPECT_EQ(std::pair(corner->getWidth(), corner->getHeight()), source.getTileDimensions(-3));
    // At zoom -3 the scale is about 0.354, so this tile starts near picture pixel 724, where the
    // red rectangle begins. Column 100 is about 1007 and row 12 about 758, still inside; row 19 is
    // about 778 and column 110 about 1035, both past the 1024 x 768 pixels.
    EXPECT_EQ(pixelAt(*corner, 0, 0), RED);
    EXPECT_EQ(pixelAt(*corner, 100, 12), DAY);
    EXPECT_EQ(pixelAt(*corner, 100, 19), 0u);
    EXPECT_EQ(pixelAt(*corner, 110, 12), 0u);
}

TEST(ImageSourceTest, IsCalibratedInScaledPixelsAndKeepsAPlaceInViewAtEveryZoom) {
    const auto chart = picture(DAY);
    chart->fillRectangle(185, 85, 215, 115, RED);
    auto source = std::make_shared<ImageSource>(chart);
    // The pixel position belongs to the zoom passed last: (100, 50) at zoom -2 is (200, 100) at
    // full size, the middle of the red rectangle. Latitude comes before longitude here, the other
    // way round than in worldToXY.
    source->attachCalibration1(100, 50, 47.5, 8.5, -2);
    // Two points with the same world position give no scale, so the second is refused. The source
    // must stay uncalibrated yet still accept a proper second point afterwards.
    EXPECT_THROW(source->attachCalibration2(800, 700, 47.5, 8.5, 0), std::runtime_error);
    EXPECT_FALSE(source->supportsWorldCoords());
    source->attachCalibration2(800, 700, 47.0, 9.0, 0);
    ASSERT_TRUE(source->supportsWorldCoords());

    const auto target = picture(0, 300, 200);
    img::Stitcher view(target, source);
    const auto [x, y] = source->worldToXY(8.5, 47.5, view.getZoomLevel());
    view.setCenter(x, y);
    // The view is centred once, before the loop, so every zoom change and turn has to keep the
    // place in the middle of the 300 x 200 target.
    for (int zoom = source->getMinZoomLevel(); zoom <= source->getMaxZoomLevel(); ++zoom) {
        view.setZoomLevel(zoom);
        view.rotateRight();
        test::finishLoading(view);
        EXPECT_EQ(pixelAt(*target, 150, 100), RED) << "zoom " << zoom;
        EXPECT_THAT(source->xyToWorld(view.getCenter().first, view.getCenter().second, zoom),
                    Pair(DoubleNear(8.5, 0.01), DoubleNear(47.5, 0.01)));
    }
}

TEST(ImageSourceTest, ExchangesThePictureUnderARunningViewButOnlyForOneOfTheSameSize) {
    auto source = std::make_shared<ImageSource>(picture(DAY));
    const auto target = picture(0, 300, 200);
    img::Stitcher view(target, source);

    // Even rounds set NIGHT, so the last one, 20, leaves NIGHT as the picture to expect.
    for (int i = 0; i <= 20; ++i) {
        source->changeImage(picture(i % 2 == 0 ? NIGHT : DAY));
        // The view would otherwise go on showing tiles cut from the earlier picture.
        view.invalidateCache();
    }
    // One pixel off in either direction is enough to be refused, without an exception; if either
    // were taken, the checks below would find RED.
    source->changeImage(picture(RED, 1023, 768));
    source->changeImage(picture(RED, 1024, 769));
    test::finishLoading(view);

    EXPECT_EQ(pixelAt(*target, 10, 20), NIGHT);
    EXPECT_EQ(pixelAt(*target, 290, 190), NIGHT);
}

} // namespace

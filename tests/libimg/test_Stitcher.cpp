/*
 * Drives a Stitcher with a fake tile source and reads the composed view from its target image. The
 * source can hold, fail or paint its loads on demand, which lets a test look at placeholders,
 * errors and finished tiles in turn. Centres are given in tiles, while panning and drawing work in
 * pixels. Loading goes on in the background, so tests call finishLoading before they compare final
 * pixels. Redraws are counted through a callback to tell real changes from requests without
 * effect.
 */
#include "libimg/Stitcher.h"

#include "libimg/support/FakeTileSource.h"
#include "libimg/support/Views.h"
#include "support/Files.h"

#include <gmock/gmock.h>

#include <cmath>
#include <random>

using img::Stitcher;
using img::TilePoint;
using test::FakeTileSource;
using test::pixelAt;
using test::TileId;

namespace {

constexpr int TILE_SIZE = 64;
constexpr int PICTURE_SIZE = 8 * TILE_SIZE;
// The view is not square and no multiple of the tile size, so swapped axes or misplaced tile
// borders show up.
constexpr int WIDTH = 200;
constexpr int HEIGHT = 110;

// Every pixel of the picture has a colour of its own.
uint32_t pictureColor(int x, int y) {
    const bool inside = x >= 0 && x < PICTURE_SIZE && y >= 0 && y < PICTURE_SIZE;
    // Coordinates stay below 512 and need 9 bits, so y in the low bits and x from bit 12 up cannot
    // overlap.
    return inside ? 0xFF000000 | x << 12 | y : 0;
}

std::unique_ptr<img::Image> paintPicture(const TileId& tile) {
    auto image = std::make_unique<img::Image>(TILE_SIZE, TILE_SIZE, 0);
    for (int y = 0; y < TILE_SIZE; ++y) {
        for (int x = 0; x < TILE_SIZE; ++x) {
            image->drawPixel(x, y, pictureColor(tile.x * TILE_SIZE + x, tile.y * TILE_SIZE + y));
        }
    }
    return image;
}

std::shared_ptr<FakeTileSource> twoPageSource() {
    test::FakeTileLayout layout;
    layout.tileSize = TILE_SIZE;
    layout.pages = 2;
    return std::make_shared<FakeTileSource>(layout);
}

class StitcherTest : public testing::Test {
protected:
    StitcherTest() {
        stitcher.setRedrawCallback([this] { ++redraws; });
    }

    uint32_t finishedCenterColor() {
        test::finishLoading(stitcher);
        return pixelAt(*target, WIDTH / 2, HEIGHT / 2);
    }

    // Compares the whole target with the picture turned clockwise about the given pixel corner.
    testing::AssertionResult showsPictureAround(int centerX, int centerY, int rotation) {
        test::finishLoading(stitcher);
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                const int u = x - WIDTH / 2, v = y - HEIGHT / 2;
                // One source offset for each quarter turn. The turn is about a pixel corner, so a
                // mirrored pixel u lands on -u - 1 rather than -u. At 90 degrees the pixel right
                // below and right of the centre, (0, 0), shows the picture's pixel at (0, -1),
                // just above the centre line.
                const std::pair<int, int> offsets[] = {{u, v}, {v, -u - 1}, {-u - 1, -v - 1}, {-v - 1, u}};
                const auto [dx, dy] = offsets[rotation / 90 % 4];
                if (pixelAt(*target, x, y) != pictureColor(centerX + dx, centerY + dy)) {
                    return testing::AssertionFailure() << "at " << x << ", " << y << ", rotation " << rotation;
                }
            }
        }
        return testing::AssertionSuccess();
    }

    int redraws = 0;
    std::shared_ptr<FakeTileSource> source = twoPageSource();
    std::shared_ptr<img::Image> target = std::make_shared<img::Image>(WIDTH, HEIGHT, 0x12345678);
    // Declared last because it is built from target and source; it is also destroyed first, while
    // the counter used by its callback still exists.
    Stitcher stitcher{target, source};
};

TEST_F(StitcherTest, ShowsThePictureAtEveryRotationAndNothingBeyondItsEdges) {
    source->setPainter(paintPicture);
    // In picture pixels: the middle, spots near and beyond the edges, and one so far out that
    // nothing of the picture is in view.
    const std::pair<int, int> centers[] = {{256, 256}, {-63, -60}, {191, 65}, {3, 509}, {575, 250}, {-900, 20}};
    // The fifth round, at 360 degrees, shows that a full turn leads back to the start.
    for (int rotation = 0; rotation <= 360; rotation += 90) {
        for (const auto& [x, y] : centers) {
            stitcher.setCenter(double(x) / TILE_SIZE, double(y) / TILE_SIZE);
            EXPECT_TRUE(showsPictureAround(x, y, rotation)) << "centre " << x << ", " << y;
        }
        stitcher.rotateRight();
    }
}

TEST_F(StitcherTest, PanningMovesTheContentTheSameWayOnScreenAtEveryRotation) {
    source->setPainter(paintPicture);
    for (int rotation = 0; rotation < 360; rotation += 90) {
        test::finishLoading(stitcher);
        const uint32_t grabbed = pixelAt(*target, 120, 40);
        // Panning moves the view, so the content goes the other way: the pixel at (120, 40) ends
        // up at (120 - 70, 40 + 9).
        stitcher.pan(70, -9);
        test::finishLoading(stitcher);
        EXPECT_EQ(pixelAt(*target, 50, 49), grabbed) << "rotation " << rotation;
        stitcher.rotateRight();
    }
}

TEST_F(StitcherTest, RedrawsOnTimerPassesOnlyWhileTilesAreMissing) {
    source->holdLoads();
    // Until the first pass the target keeps the fill it was created with.
    EXPECT_EQ(pixelAt(*target, 0, 0), 0x12345678u);

    stitcher.doWork();
    stitcher.doWork();
    EXPECT_EQ(redraws, 2);
    // Opaque black is the placeholder for a tile still loading.
    EXPECT_EQ(pixelAt(*target, 0, 0), 0xFF000000u);

    source->releaseLoads();
    EXPECT_EQ(finishedCenterColor(), FakeTileSource::colorOf({0, 4, 4, 0}));
    // The two passes made while loads were held must not have asked for the tiles again.
    EXPECT_EQ(source->loads().size(), 5u * 5u);

    redraws = 0;
    stitcher.doWork();
    EXPECT_EQ(redraws, 0);
}

TEST_F(StitcherTest, FailedTilesStayRedUntilZoomPageOrCacheChange) {
    const std::function<void()> resets[] = {
        [&] { stitcher.setZoomLevel(1), stitcher.setZoomLevel(0); },
        [&] { stitcher.nextPage(), stitcher.prevPage(); },
        [&] { stitcher.invalidateCache(); },
    };
    for (const auto& reset : resets) {
        source->failAll("no network");
        // Drops the good tiles left by the previous round, so that the failure is met anew.
        stitcher.invalidateCache();
        EXPECT_EQ(finishedCenterColor(), 0xFF800000u);

        source->paintAll(0xFF00FF00);
        // This redraws the view, but the failed tile is kept although the source would now deliver
        // it.
        stitcher.pan(1, 1);
        EXPECT_EQ(finishedCenterColor(), 0xFF800000u);

        reset();
        EXPECT_EQ(finishedCenterColor(), 0xFF00FF00u);
    }
}

TEST_F(StitcherTest, ZoomAndPageChangesKeepTheSpotInView) {
    stitcher.setCenter(2.5, 3.25);
    stitcher.setZoomLevel(2);
    // Two zoom levels make the tile grid four times finer: 2.5 * 4 = 10 and 3.25 * 4 = 13.
    EXPECT_EQ(stitcher.getCenter(), TilePoint(10, 13));
    EXPECT_EQ(finishedCenterColor(), FakeTileSource::colorOf({0, 10, 13, 2}));

    stitcher.nextPage();
    EXPECT_EQ(stitcher.getCurrentPage(), 1);
    EXPECT_EQ(finishedCenterColor(), FakeTileSource::colorOf({1, 10, 13, 2}));
}

TEST_F(StitcherTest, IgnoresRequestsThatLeadNowhere) {
    stitcher.prevPage();
    stitcher.setZoomLevel(-1);
    stitcher.setZoomLevel(source->getMaxZoomLevel() + 1);
    // A tiny offset from the present centre (4, 4) counts as no move. Mere truncation would turn 4
    // - 9e-6 into pixel 255 instead of 256 and cause a redraw.
    stitcher.setCenter(4 + 9e-6, 4 - 9e-6);
    EXPECT_EQ(redraws, 0);

    stitcher.nextPage();
    stitcher.nextPage();
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(stitcher.getCurrentPage(), 1);
    EXPECT_EQ(stitcher.getZoomLevel(), 0);

    for (double farAway : {double(NAN), double(INFINITY), -1e12}) {
        // The valid first coordinate must not be taken over either; the request is dropped as a
        // whole.
        stitcher.setCenter(1, farAway);
        EXPECT_EQ(stitcher.getCenter(), TilePoint(4, 4));
    }
}

TEST_F(StitcherTest, SnapsTheCentreToWholePixels) {
    // Rounding goes towards zero: -64 - 10.7 pixels becomes -74, where rounding down would give
    // -75.
    stitcher.setCenter(2 + 10.7 / TILE_SIZE, -1 - 10.7 / TILE_SIZE);
    EXPECT_EQ(stitcher.getCenter(), TilePoint(2 + 10.0 / TILE_SIZE, -1 - 10.0 / TILE_SIZE));
}

TEST_F(StitcherTest, OverlaysTurnWithThePictureAndTheOwnerFinishesTheFrame) {
    constexpr uint32_t MARK = 0xFFFF00FF;
    const auto working = stitcher.getPreRotatedImage();
    // The working image is as high as the target is wide, which leaves room for quarter turns.
    EXPECT_EQ(working->getHeight(), WIDTH);

    stitcher.setPreRotateCallback([&] {
        int x = WIDTH / 2 + 30, y = HEIGHT / 2;
        stitcher.convertSourceImageToRenderedCoords(x, y);
        working->drawPixel(x, y, MARK);
    });
    uint32_t belowCenter = 0;
    // Reads the target from within the callback, so the turned frame must be complete by then. A
    // quarter turn clockwise takes the mark from 30 pixels right of the centre to 30 below it, in
    // column WIDTH / 2 - 1 because the turn is about a pixel corner.
    stitcher.setRedrawCallback([&] { belowCenter = pixelAt(*target, WIDTH / 2 - 1, HEIGHT / 2 + 30); });

    stitcher.rotateRight();
    EXPECT_EQ(belowCenter, MARK);
}

TEST_F(StitcherTest, PlaceholdersFollowATileSizeThatDependsOnTheZoom) {
    struct GrowingTiles : FakeTileSource {
        std::pair<int, int> getTileDimensions(int zoom) const override { return {16 << zoom, 8 << zoom}; }
    };
    auto growing = std::make_shared<GrowingTiles>();
    growing->holdLoads();
    Stitcher view(target, growing);

    // The zoom goes up and then down, so a placeholder kept from another level would have the
    // wrong size in either direction.
    for (int zoom : {0, 2, 1}) {
        view.setZoomLevel(zoom);
        view.forEachTileInView([&](int, int, img::Image& tile) {
            ASSERT_EQ(std::pair(tile.getWidth(), tile.getHeight()), growing->getTileDimensions(zoom));
        });
    }
}

// Has its teeth under the sanitizers.
TEST_F(StitcherTest, SurvivesRandomUseAndDestructionWhileTheLoaderIsBusy) {
    test::TempDir dir;
    // The fixed seed repeats the same actions on every run; only the timing of the loader varies.
    std::mt19937 random(1);
    source->setPainter([](const TileId& tile) {
        // Some tiles fail to load, so the error path is exercised along with the rest.
        return (tile.x + tile.y) % 5 == 0 ? throw std::runtime_error("bad tile") : paintPicture(tile);
    });

    for (int round = 0; round < 50; ++round) {
        // The view is destroyed at the end of each round, possibly with loads held or under way.
        // The source is shared by all rounds, so a hold can carry over into the next one.
        Stitcher view(target, source);
        const std::function<void()> actions[] = {
            [&] { view.doWork(); },
            [&] { view.pan(int(random() % 200) - 100, int(random() % 200) - 100); },
            [&] { view.setZoomLevel(random() % 4); },
            [&] { view.nextPage(); },
            [&] { view.prevPage(); },
            [&] { view.rotateRight(); },
            [&] { view.invalidateCache(); },
            [&] { view.setCacheDirectory(dir.path() + "tiles"); },
            [&] { source->holdLoads(); },
            [&] { source->releaseLoads(); },
        };
        for (int step = 0; step < 40; ++step) {
            actions[random() % std::size(actions)]();
        }
    }
    EXPECT_FALSE(source->loads().empty());
}

} // namespace

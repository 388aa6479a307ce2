/*
 * Checks a map source that cuts the world into 36 by 18 squares of ten degrees, each backed by one
 * DDS texture. Tile coordinates are the same at every zoom: x grows eastwards from longitude -180,
 * y southwards from latitude 90, and zoom changes just the pixel size of a tile. Loading picks the
 * mip level that suits the zoom, scales it if needed and puts it over a background colour. The
 * tests write small textures with colours they can recognise, then read pixels of the loaded
 * tiles; the last one shows bundled textures in a view.
 */
#include "maps/sources/XPlaneSource.h"

#include "libimg/Stitcher.h"
#include "libimg/support/Pictures.h"
#include "libimg/support/Views.h"
#include "mapgen/DdsWriter.h"
#include "support/Files.h"
#include "support/Snapshot.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>

using maps::XPlaneSource;
using mapgen::DxtFormat;
using test::pixelAt;
using testing::DoubleNear;
using testing::Pair;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

constexpr uint32_t BACKGROUND = 0xff064273;
constexpr uint32_t LAND = 0xFF2E8B57;
constexpr const char* EARTH_TEXTURES = "xplane/Resources/bitmaps/Earth Orbit Textures/";

// Compares channel by channel, alpha included, because DXT1 stores colours with 5 or 6 bits per
// channel and returns them slightly changed. The casts to int let a difference go negative before
// std::abs.
bool near(uint32_t pixel, uint32_t expected, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF)) > tolerance) {
            return false;
        }
    }
    return true;
}

TEST(XPlaneSourceTest, NamesEachSquareAfterItsSouthWestCorner) {
    // Latitude is 80 - 10 * y and longitude -180 + 10 * x: column 19, row 13 gives -50 and +10.
    // Row 0 spans latitudes 80 to 90 and is named after its lower edge. Zero takes a plus sign in
    // both parts.
    const struct {
        int x, y;
        std::string name;
    } cases[] = {{0, 0, "+80-180.dds"}, {35, 17, "-90+170.dds"}, {18, 8, "+00+000.dds"}, {18, 9, "-10+000.dds"},
                 {19, 13, "-50+010.dds"},
                 {19, 3, "+50+010.dds"}, {17, 4, "+40-010.dds"}};
    for (const auto& c : cases) {
        EXPECT_EQ(XPlaneSource::textureName(c.x, c.y), c.name);
    }
}

TEST(XPlaneSourceTest, PlacesPositionsOnAPlainLatitudeLongitudeGridAtEveryZoom) {
    const XPlaneSource source("/nowhere/");
    for (int zoom = source.getMinZoomLevel(); zoom <= source.getMaxZoomLevel(); ++zoom) {
        // Longitude comes first: (10.7 + 180) / 10 = 19.07 and (90 - 53.8) / 10 = 3.62. As zoom
        // has no part in this, transformZoomedPoint returns its point unchanged.
        EXPECT_THAT(source.worldToXY(10.7, 53.8, zoom), Pair(DoubleNear(19.07, 1e-9), DoubleNear(3.62, 1e-9)));
        EXPECT_THAT(source.xyToWorld(19.07, 3.62, zoom), Pair(DoubleNear(10.7, 1e-9), DoubleNear(53.8, 1e-9)));
        EXPECT_EQ(source.transformZoomedPoint(0, 19.07, 3.62, 6, zoom), img::TilePoint(19.07, 3.62));
    }
    EXPECT_EQ(source.xyToWorld(0, 0, 6), img::WorldPosition(-180, 90));
    EXPECT_EQ(source.xyToWorld(36, 18, 6), img::WorldPosition(180, -90));
}

TEST(XPlaneSourceTest, OffersTheGridAtEveryZoomWithTilesSizedByTheZoom) {
    const XPlaneSource source("/nowhere/");
    EXPECT_EQ(source.getMinZoomLevel(), 0);
    EXPECT_EQ(source.getMaxZoomLevel(), 7);
    EXPECT_EQ(source.getInitialZoomLevel(), 6);
    EXPECT_EQ(source.suggestInitialCenter(0), img::TilePoint(0, 0));
    EXPECT_TRUE(source.supportsWorldCoords());
    EXPECT_TRUE(source.getCopyrightInfo().empty());

    // The side is 16 << zoom, so zoom 6 gives 1024 and each level doubles it.
    const std::pair<int, int> sides[] = {{0, 16}, {1, 32}, {5, 512}, {6, 1024}, {7, 2048}};
    for (const auto& [zoom, side] : sides) {
        EXPECT_EQ(source.getTileDimensions(zoom), std::pair(side, side)) << "zoom " << zoom;
    }

    // Validity depends on page, column and row but not on zoom, as zoom 99 shows. Columns end at
    // 35 and rows at 17, and asking for the name of a tile outside the grid throws.
    const struct {
        int page, x, y, zoom;
        bool valid;
    } tiles[] = {{0, 35, 17, 99, true}, {0, 0, 0, 0, true}, {0, 36, 0, 6, false}, {0, 0, 18, 6, false},
                 {0, -1, 0, 6, false},  {0, 0, -1, 6, false}, {1, 0, 0, 6, false}};
    for (const auto& t : tiles) {
        EXPECT_EQ(source.isTileValid(t.page, t.x, t.y, t.zoom), t.valid) << t.x << ", " << t.y;
        if (!t.valid) {
            EXPECT_THAT([&] { source.getUniqueTileName(t.page, t.x, t.y, t.zoom); },
                        ThrowsMessage<std::runtime_error>(StrEq("Invalid coordinates")));
        }
    }
    EXPECT_EQ(source.getUniqueTileName(0, 19, 3, 6), "6/19/3");
}

// A 1024-pixel texture whose levels each have a colour of their own, so that a tile shows which one it came from.
std::vector<uint32_t> writeLevelledTexture(const std::string& path) {
    std::vector<uint32_t> colours;
    std::vector<img::Image> levels;
    // Eleven levels run from 1024 down to 1024 >> 10 = 1 pixel. Every channel stays within a byte:
    // level 10 has red 230, green 55 and blue 110. Red differs by 23 between neighbours, well
    // above the tolerance of 4 used below, so a wrong level can't pass for the right one.
    for (int level = 0; level < 11; ++level) {
        colours.push_back(0xFF000000 | (level * 23) << 16 | (255 - level * 20) << 8 | level * 11);
        levels.emplace_back(1024 >> level, 1024 >> level, colours.back());
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // source reads it.
    std::ofstream(path, std::ios::binary) << mapgen::encodeDds(levels, DxtFormat::DXT1);
    return colours;
}

TEST(XPlaneSourceTest, ChoosesTheMipLevelFromTheZoomAndScalesAboveTheBaseZoom) {
    const test::TempDir dir;
    const auto colours = writeLevelledTexture(dir.path() + "+50+000.dds");
    XPlaneSource source(dir.path());

    // Up to zoom 6 the level is 6 - zoom, so zoom 3 takes level 3 with 1024 >> 3 = 128 pixels.
    // Zoom 7 has no larger level to take and enlarges level 0 to 2048.
    const struct {
        int zoom, side;
        size_t level;
    } cases[] = {{0, 16, 6}, {3, 128, 3}, {5, 512, 1}, {6, 1024, 0}, {7, 2048, 0}};
    for (const auto& c : cases) {
        // Column 18, row 3 is the square named +50+000, the one file in the directory.
        const auto tile = source.loadTileImage(0, 18, 3, c.zoom);
        EXPECT_EQ(tile->getWidth(), c.side) << "zoom " << c.zoom;
        EXPECT_EQ(tile->getHeight(), c.side) << "zoom " << c.zoom;
        EXPECT_TRUE(near(pixelAt(*tile, c.side / 2, c.side / 2), colours[c.level], 4)) << "zoom " << c.zoom;
    }
}

TEST(XPlaneSourceTest, ShowsTheBackgroundThroughTransparentPixelsAndWhereNoFileExists) {
    const test::TempDir dir;
    img::Image halfWater(64, 64, LAND);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            halfWater.drawPixel(x, y, 0);
        }
    }
    std::ofstream(dir.path() + "+50+000.dds", std::ios::binary)
        << mapgen::encodeDds(halfWater, DxtFormat::DXT1, mapgen::fullMipChain(64, 64));
    XPlaneSource source(dir.path());

    // The small texture is stretched to the tile.
    const auto tile = source.loadTileImage(0, 18, 3, 6);
    // Enlarged 16 times, the border between water and land moves from row 32 to row 512. Rows 100
    // and 900 are far enough from it that blending during scaling can't affect them.
    ASSERT_EQ(tile->getWidth(), 1024);
    EXPECT_TRUE(near(pixelAt(*tile, 500, 100), BACKGROUND, 1));
    EXPECT_TRUE(near(pixelAt(*tile, 500, 900), LAND, 8));

    // Square +50+010 has no file. That is no error: the tile still gets the full size for its
    // zoom, and every pixel is exactly the background.
    const auto missing = source.loadTileImage(0, 19, 3, 5);
    ASSERT_EQ(missing->getWidth(), 512);
    ASSERT_EQ(missing->getHeight(), 512);
    EXPECT_THAT(test::pixelsOf(*missing), testing::Each(BACKGROUND));
}

TEST(XPlaneSourceTest, ADamagedTextureFailsItsTileAndAnInvalidTileIsRefused) {
    const test::TempDir dir;
    // The text begins with the four bytes that mark a DDS file but is far too short for a header.
    // Unlike a missing file, this has to throw, with the path in the message.
    const std::string path = dir.write("+50+000.dds", "DDS not really");
    XPlaneSource source(dir.path());
    EXPECT_THAT([&] { source.loadTileImage(0, 18, 3, 6); },
                ThrowsMessage<std::runtime_error>(StrEq("Couldn't load DDS: " + path)));
    EXPECT_THAT([&] { source.loadTileImage(0, 36, 3, 6); },
                ThrowsMessage<std::runtime_error>(StrEq("Invalid coordinates")));
}

TEST(XPlaneSourceTest, ShowsTheBundledTexturesInAView) {
    auto source = std::make_shared<XPlaneSource>(test::testdataDir() + EARTH_TEXTURES);
    const auto target = std::make_shared<img::Image>(800, 480, 0);
    img::Stitcher view(target, source);
    // Longitude 0, latitude 50 gives exactly (18, 4), where columns 17 and 18 meet rows 3 and 4.
    // With that corner at (400, 240) on the target, each point sampled below falls in a different
    // square.
    const auto [x, y] = source->worldToXY(0, 50, view.getZoomLevel());
    view.setCenter(x, y);
    test::finishLoading(view);
    test::saveSnapshot("xplane_source_bundled", target->getPixels(), target->getWidth(), target->getHeight());

    // Around the corner of four squares: none failed, and all four are textures, not plain background.
    for (const auto& [px, py] : {std::pair(200, 100), std::pair(600, 100), std::pair(200, 380), std::pair(600, 380)}) {
        const uint32_t pixel = pixelAt(*target, px, py);
        EXPECT_NE(pixel, img::Stitcher::ERROR_TILE_COLOR) << px << ", " << py;
        EXPECT_NE(pixel, img::Stitcher::LOADING_TILE_COLOR) << px << ", " << py;
    }
    // Real textures may have other sizes than the tile, so the promised dimensions are checked at
    // each zoom.
    for (int zoom = source->getMinZoomLevel(); zoom <= source->getMaxZoomLevel(); ++zoom) {
        const auto tile = source->loadTileImage(0, 18, 4, zoom);
        EXPECT_EQ(std::pair(tile->getWidth(), tile->getHeight()), source->getTileDimensions(zoom));
    }
}

} // namespace

/*
 * Checks the arithmetic between longitude and latitude, in degrees, and tile coordinates, which
 * count tiles from the north-western corner with y growing southwards. The whole part of a
 * coordinate names the tile, the fraction the place inside it. The tests share no state, and the
 * tables carry their inputs into the failure messages.
 */
#include "maps/WebMercator.h"

#include <gmock/gmock.h>

#include <cmath>
#include <tuple>

namespace webmercator = maps::webmercator;
using testing::DoubleEq;
using testing::DoubleNear;
using testing::Pair;

namespace {

// A zoom level has 2^zoom tiles per axis, so the last valid index is one less: 7 at zoom 3, 131071
// at zoom 17. A negative zoom is refused even for tile 0, 0.
TEST(WebMercatorTest, TileValidityFollowsTheWorldSizeAtEachZoom) {
    const struct {
        int page, x, y, zoom;
        bool valid;
    } cases[] = {
        {0, 0, 0, 0, true},
        {0, 1, 0, 0, false},
        {0, 0, 1, 0, false},
        {1, 0, 0, 0, false},
        {0, -1, 0, 3, false},
        {0, 0, -1, 3, false},
        {0, 7, 7, 3, true},
        {0, 8, 7, 3, false},
        {0, 131071, 131071, 17, true},
        {0, 131072, 0, 17, false},
        {0, 0, 0, -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(webmercator::isTileValid(c.page, c.x, c.y, c.zoom), c.valid)
            << "page " << c.page << " x " << c.x << " y " << c.y << " zoom " << c.zoom;
    }
}

TEST(WebMercatorTest, OriginOfTheWorldLiesInTheMiddleOfTheTiles) {
    for (int zoom : {0, 1, 12, 17}) {
        // At zoom 0 this is 0.5, so the result has to keep its fraction.
        const double half = std::pow(2, zoom) / 2;
        EXPECT_THAT(webmercator::worldToXY(0, 0, zoom), Pair(DoubleNear(half, 1e-9), DoubleNear(half, 1e-9)))
            << "zoom " << zoom;
    }
}

TEST(WebMercatorTest, TilePointsTurnIntoLongitudesInsideHalfOpenRange) {
    const struct {
        double x, y;
        double longitude, latitude;
    } cases[] = {
        // fmod leaves -180 at the western edge, which is moved to +180.
        {0, 0, 180, 85.0511287798},
        {1, 0.5, 180, 0},
        {0.25, 0.5, -90, 0},
        {0.5, 1, 0, -85.0511287798},
        {0.75, 0.5, 90, 0},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(webmercator::xyToWorld(c.x, c.y, 0),
                    Pair(DoubleNear(c.longitude, 1e-9), DoubleNear(c.latitude, 1e-9)))
            << "x " << c.x << " y " << c.y;
    }
}

TEST(WebMercatorTest, WorldAndTilePointsConvertBothWays) {
    const double zurichLon = 8.5417;
    const double zurichLat = 47.3769;
    const auto [x, y] = webmercator::worldToXY(zurichLon, zurichLat, 12);
    // (8.5417 + 180) / 360 * 4096 is about 2145.18; the cast keeps the tile number. The way back
    // needs the uncut values, as a tile here spans about 0.088 degrees of longitude.
    EXPECT_EQ(static_cast<int>(x), 2145);
    EXPECT_EQ(static_cast<int>(y), 1434);
    EXPECT_THAT(webmercator::xyToWorld(x, y, 12), Pair(DoubleNear(zurichLon, 1e-9), DoubleNear(zurichLat, 1e-9)));
}

TEST(WebMercatorTest, ZoomChangeScalesByPowersOfTwo) {
    // Two levels down divide by 4: 1360.5 becomes 340.125, which binary floating point holds
    // exactly.
    EXPECT_THAT(webmercator::transformZoomedPoint(2048, 1360.5, 12, 10), Pair(DoubleEq(512), DoubleEq(340.125)));
    EXPECT_THAT(webmercator::transformZoomedPoint(512, 340.125, 10, 12), Pair(DoubleEq(2048), DoubleEq(1360.5)));
    EXPECT_THAT(webmercator::transformZoomedPoint(3.25, 7.5, 5, 5), Pair(DoubleEq(3.25), DoubleEq(7.5)));
}

} // namespace

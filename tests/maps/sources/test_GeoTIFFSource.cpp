/*
 * Writes small GeoTIFFs into a temporary directory, opens them with GeoTIFFSource and compares
 * what comes back with known values. Coordinates handed to the source are in tiles of 512 pixels
 * at a given zoom, and at zoom 0 one raster pixel fills one tile pixel. Tests of coordinates, zoom
 * ranges and refusals use TIFFs written without pixels, while those of tile contents draw a
 * picture first. PROJECTIONS ties the tests together: its georeferencing places the rasters, and
 * its places are reused for the projection that describes itself key by key.
 */
#include "maps/sources/GeoTIFFSource.h"

#include "libimg/Stitcher.h"
#include "libimg/support/Views.h"
#include "mapgen/TiffWriter.h"
#include "support/Files.h"

#include <geokeys.h>
#include <geovalues.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <limits>

using maps::GeoTIFFSource;
using mapgen::Georeferencing;
using test::pixelAt;
using testing::AnyOf;
using testing::DoubleNear;
using testing::Pair;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t RED = 0xFFFF0000;

// Latitude and longitude of a raster position, worked out outside this program.
struct Place {
    // Column and row count raster pixels from the top left corner and may be fractions; longitude
    // and latitude are in degrees.
    double column, row, longitude, latitude;
};

struct Projection {
    std::string name;
    Georeferencing georeferencing;
    int width, height;
    std::vector<Place> places;
};

// Each georeferencing starts with the projection code, the world position of the top left corner
// and the size of a pixel. Rows run south, so they are subtracted: in the geographic case column
// 37.5 gives 9.5 + 37.5 * 0.005 = 9.6875 and row 12.25 gives 54.0 - 12.25 * 0.005 = 53.93875. The
// places include corners and inner points, so a swapped axis or a wrong sign shows.
const Projection PROJECTIONS[] = {
    {"geographic", {4326, 9.5, 54.0, 0.005, 0.005}, 400, 200,
     {{0, 0, 9.5, 54.0}, {400, 200, 11.5, 53.0}, {200, 100, 10.5, 53.5}, {37.5, 12.25, 9.6875, 53.93875}}},
    // UTM zone 32 north on WGS 84.
    {"utm", {32632, 500000, 5940000, 100, 100}, 1200, 800,
     {{0, 400, 9.0, 53.249266906}, {600, 0, 9.906795132, 53.605382656}, {1200, 800, 10.783085662, 52.876308161}}},
    // Spherical Web Mercator, radius 6378137 m: the ellipsoidal formulas would put these about 30 km south.
    {"web mercator", {3857, 890555.926346, 5942074.072431, 200, 200}, 500, 400,
     {{0, 0, 8.0, 47.0}, {500, 400, 8.898315281, 46.507631517}, {250, 200, 8.449157639, 46.754378069}}},
};

TEST(GeoTIFFSourceTest, ConvertsBetweenRasterAndWorldInEveryProjection) {
    const test::TempDir dir;
    for (const auto& projection : PROJECTIONS) {
        const std::string path = dir.path() + "map.tif";
        mapgen::writeTiffWithoutPixels(path, projection.width, projection.height, projection.georeferencing);
        const GeoTIFFSource source(path);
        // Without world coordinates the conversions below would mean nothing, so the test stops
        // here instead of reporting each place.
        ASSERT_TRUE(source.supportsWorldCoords());
        for (const auto& place : projection.places) {
            for (const int zoom : {0, 2, -1}) {
                // Turns raster pixels into tile coordinates. Column 400 becomes 400 * 4 / 512 =
                // 3.125 at zoom 2 and 400 / 2 / 512 = 0.390625 at zoom -1.
                const double scale = std::ldexp(1.0, zoom) / 512;
                const double x = place.column * scale;
                const double y = place.row * scale;
                // A ten-millionth of a degree is about a centimetre on the ground, far less than a
                // pixel in these rasters.
                EXPECT_THAT(source.xyToWorld(x, y, zoom),
                            Pair(DoubleNear(place.longitude, 1e-7), DoubleNear(place.latitude, 1e-7)))
                    << projection.name << " at " << place.column << ", " << place.row << ", zoom " << zoom;
                // The way back has to meet the same point. Its tolerance grows with the scale, so
                // it stays at a hundred-thousandth of a raster pixel whatever the zoom.
                EXPECT_THAT(source.worldToXY(place.longitude, place.latitude, zoom),
                            Pair(DoubleNear(x, 1e-5 * scale), DoubleNear(y, 1e-5 * scale)))
                    << projection.name << " at " << place.column << ", " << place.row << ", zoom " << zoom;
            }
        }
    }
}

TEST(GeoTIFFSourceTest, ZoomsInPowersOfTwoFromAboutOneTileToFourTimesTheRaster) {
    const test::TempDir dir;
    // The larger side decides the lowest zoom. At -3 the side of 4096 shrinks to 512, one tile,
    // and 5000 shrinks to 625, which still needs two tiles each way. The 1024 x 10 raster stops at
    // -1 because of its width, however flat it is.
    const struct {
        int width, height, minZoom;
        img::TilePoint centre;
    } cases[] = {{4096, 3000, -3, {4, 2.9296875}}, {300, 200, 0, {0.29296875, 0.1953125}},
                 {5000, 5000, -3, {4.8828125, 4.8828125}}, {1024, 10, -1, {1, 0.009765625}},
                 // Smaller than a quarter tile: the range still holds the closest zoom.
                 {50, 40, 2, {0.048828125, 0.0390625}}};
    for (const auto& c : cases) {
        const std::string path = dir.path() + "map.tif";
        mapgen::writeTiffWithoutPixels(path, c.width, c.height, PROJECTIONS[0].georeferencing);
        const GeoTIFFSource source(path);
        EXPECT_EQ(source.getMinZoomLevel(), c.minZoom) << c.width << " x " << c.height;
        EXPECT_EQ(source.getMaxZoomLevel(), 2);
        EXPECT_EQ(source.getInitialZoomLevel(), 0);
        // The centre is half the raster in tiles at zoom 0: 4096 / 2 / 512 = 4 and 3000 / 2 / 512
        // = 2.9296875.
        EXPECT_EQ(source.suggestInitialCenter(0), c.centre) << c.width << " x " << c.height;
        EXPECT_EQ(source.getTileDimensions(c.minZoom), std::pair(512, 512));
    }
}

TEST(GeoTIFFSourceTest, OffersTheTilesThatCoverTheRasterAtEachZoom) {
    const test::TempDir dir;
    const std::string large = dir.path() + "large.tif";
    mapgen::writeTiffWithoutPixels(large, 4096, 3000, PROJECTIONS[0].georeferencing);
    const std::string square = dir.path() + "square.tif";
    mapgen::writeTiffWithoutPixels(square, 5000, 5000, PROJECTIONS[0].georeferencing);
    const GeoTIFFSource largeSource(large);
    const GeoTIFFSource squareSource(square);

    // At zoom 0 the large raster spans 8 x 5.86 tiles, so 7/5 is the last one and is partly empty;
    // at zoom 2 it spans 32 x 23.4 tiles and ends with 31/23. The square one measures 625 pixels
    // at zoom -3 and so has a second row and column. Tile 1 << 30 would start at pixel 2^39,
    // beyond 32 bits, and has to be refused instead of wrapping round into the raster.
    const struct {
        const GeoTIFFSource& source;
        int page, x, y, zoom;
        std::string name; // empty for an invalid tile
    } cases[] = {{largeSource, 0, 0, 0, -3, "-3/0/0"}, {largeSource, 0, 1, 0, -3, ""}, {largeSource, 0, 0, 1, -3, ""},
                 {largeSource, 0, 7, 5, 0, "0/7/5"},   {largeSource, 0, 8, 5, 0, ""},   {largeSource, 0, 7, 6, 0, ""},
                 {largeSource, 0, 31, 23, 2, "2/31/23"}, {largeSource, 0, 32, 0, 2, ""},
                 {largeSource, 0, -1, 0, 0, ""},       {largeSource, 0, 0, -1, 0, ""},  {largeSource, 1, 0, 0, 0, ""},
                 {largeSource, 0, 1 << 30, 0, 2, ""},  {squareSource, 0, 1, 1, -3, "-3/1/1"},
                 {squareSource, 0, 2, 0, -3, ""}};
    for (const auto& c : cases) {
        // Validity and naming have to agree: a tile that isTileValid refuses must make
        // getUniqueTileName throw, not yield a name.
        EXPECT_EQ(c.source.isTileValid(c.page, c.x, c.y, c.zoom), !c.name.empty()) << c.x << ", " << c.y;
        if (c.name.empty()) {
            EXPECT_THAT([&] { c.source.getUniqueTileName(c.page, c.x, c.y, c.zoom); },
                        ThrowsMessage<std::runtime_error>(StrEq("Invalid coordinates")));
        } else {
            EXPECT_EQ(c.source.getUniqueTileName(c.page, c.x, c.y, c.zoom), c.name);
        }
    }
    // Two zoom levels up multiply a point by 4, one level down halves it, and going from 2 back to
    // 0 restores the first point.
    EXPECT_EQ(largeSource.transformZoomedPoint(0, 1.5, 2.25, 0, 2), img::TilePoint(6, 9));
    EXPECT_EQ(largeSource.transformZoomedPoint(0, 1.5, 2.25, 0, -1), img::TilePoint(0.75, 1.125));
    EXPECT_EQ(largeSource.transformZoomedPoint(0, 6, 9, 2, 0), img::TilePoint(1.5, 2.25));
}

// 1024 x 768, white with a red square from (256, 256) to (511, 511).
std::string writeSquareMap(const test::TempDir& dir) {
    img::Image picture(1024, 768, WHITE);
    // The far corner is included, so the square is 256 pixels wide and matches exactly one tile at
    // zoom 1.
    picture.fillRectangle(256, 256, 511, 511, RED);
    const std::string path = dir.path() + "square.tif";
    mapgen::writeTiff(path, picture, PROJECTIONS[0].georeferencing);
    return path;
}

TEST(GeoTIFFSourceTest, CutsTilesFromTheRasterAndLeavesWhatLiesBeyondItTransparent) {
    const test::TempDir dir;
    GeoTIFFSource source(writeSquareMap(dir));

    const auto natural = source.loadTileImage(0, 0, 0, 0);
    ASSERT_EQ(std::pair(natural->getWidth(), natural->getHeight()), std::pair(512, 512));
    // Tile 0/0 at natural size repeats the raster's own pixel positions. Checking both sides of
    // the square's left edge reveals a shift by a single pixel.
    EXPECT_EQ(pixelAt(*natural, 256, 256), RED);
    EXPECT_EQ(pixelAt(*natural, 255, 256), WHITE);

    // 256 x 256 pixels from (256, 256), enlarged.
    const auto enlarged = source.loadTileImage(0, 1, 1, 1);
    ASSERT_EQ(enlarged->getWidth(), 512);
    // At zoom 1 a tile spans 512 / 2 = 256 raster pixels, so tile 1/1 is exactly the red square.
    // Red in both corners shows that the cut is right and that no white from the neighbouring
    // pixels got in.
    EXPECT_EQ(pixelAt(*enlarged, 0, 0), RED);
    EXPECT_EQ(pixelAt(*enlarged, 511, 511), RED);

    // 1024 x 1024 pixels from (0, 0), reduced: the last quarter of the rows lies below the raster.
    const auto reduced = source.loadTileImage(0, 0, 0, -1);
    ASSERT_EQ(reduced->getWidth(), 512);
    // Every tile pixel stands for two raster pixels each way: (190, 190) is (380, 380) inside the
    // square, (400, 100) is (800, 200) in the white, and row 500 is row 1000, below the 768 rows,
    // so it stays 0.
    EXPECT_EQ(pixelAt(*reduced, 190, 190), RED);
    EXPECT_EQ(pixelAt(*reduced, 400, 100), WHITE);
    EXPECT_EQ(pixelAt(*reduced, 100, 500), 0u);

    const auto edge = source.loadTileImage(0, 1, 1, 0);
    // This tile starts at raster pixel (512, 512). Row 100 is raster row 612, still in the
    // picture, while row 300 would be 812, past the end.
    EXPECT_EQ(pixelAt(*edge, 10, 100), WHITE);
    EXPECT_EQ(pixelAt(*edge, 10, 300), 0u);

    // Tiles are asked for by page, and this source has page 0 only; another page is refused by
    // name of the source.
    EXPECT_THAT([&] { source.loadTileImage(1, 0, 0, 0); },
                ThrowsMessage<std::runtime_error>(StrEq("Invalid page for GeoTIFFSource")));
}

TEST(GeoTIFFSourceTest, RefusesFilesWithoutGeoreferencing) {
    const test::TempDir dir;
    const std::string plain = dir.path() + "plain.tif";
    mapgen::writeTiff(plain, img::Image(64, 64, WHITE), std::nullopt);
    // The constructor itself has to throw, so no source without a position comes to exist. Either
    // message is accepted; the first one names the file.
    EXPECT_THAT([&] { GeoTIFFSource source(plain); },
                ThrowsMessage<std::runtime_error>(AnyOf(StrEq("Not a GeoTIFF: " + plain), StrEq("No DEFN"))));
    EXPECT_THAT([&] { GeoTIFFSource source(dir.path() + "missing.tif"); },
                ThrowsMessage<std::runtime_error>(StrEq("TIFF error")));
}

// UTM zone 32 north on WGS 84, described key by key instead of by its code.
Georeferencing describedUtm() {
    // Keeps the origin and pixel size of the "utm" entry in PROJECTIONS and replaces only its
    // code, so the places listed there hold for this description too.
    Georeferencing utm{KvUserDefined, 500000, 5940000, 100, 100};
    // A value of KvUserDefined says that the file carries the parameters itself, which the double
    // keys below supply; the method, the units of length and the units of angle still come as
    // known codes.
    utm.shortKeys = {{ProjectionGeoKey, KvUserDefined},        {ProjCoordTransGeoKey, CT_TransverseMercator},
                     {ProjLinearUnitsGeoKey, Linear_Meter},    {GeographicTypeGeoKey, KvUserDefined},
                     {GeogGeodeticDatumGeoKey, KvUserDefined}, {GeogEllipsoidGeoKey, KvUserDefined},
                     {GeogAngularUnitsGeoKey, Angular_Degree}, {GeogPrimeMeridianGeoKey, KvUserDefined}};
    // These numbers make it zone 32: central meridian 9 degrees east, scale 0.9996 on it and a
    // false easting of 500000 m, on the axes of WGS 84.
    utm.doubleKeys = {{GeogSemiMajorAxisGeoKey, 6378137},  {GeogSemiMinorAxisGeoKey, 6356752.314245},
                      {ProjNatOriginLatGeoKey, 0},         {ProjNatOriginLongGeoKey, 9},
                      {ProjScaleAtNatOriginGeoKey, 0.9996}, {ProjFalseEastingGeoKey, 500000},
                      {ProjFalseNorthingGeoKey, 0},         {GeogPrimeMeridianLongGeoKey, 0}};
    return utm;
}

// Takes the georeferencing by value, so the caller's copy stays as it was, and returns it with the
// given double keys set. A key already there is overwritten in place, which avoids a second entry;
// a new one is appended.
Georeferencing replaced(Georeferencing georeferencing, const std::vector<std::pair<int, double>>& values) {
    for (const auto& [key, value] : values) {
        // The lambda captures key under its own name because C++17 does not let a lambda capture a
        // structured binding directly.
        const auto known = std::find_if(georeferencing.doubleKeys.begin(), georeferencing.doubleKeys.end(),
                                        [key = key](const auto& pair) { return pair.first == key; });
        if (known != georeferencing.doubleKeys.end()) {
            known->second = value;
        } else {
            georeferencing.doubleKeys.emplace_back(key, value);
        }
    }
    return georeferencing;
}

TEST(GeoTIFFSourceTest, OpensAProjectionThatTheFileDescribesItself) {
    const test::TempDir dir;
    const std::string path = dir.path() + "described.tif";
    mapgen::writeTiffWithoutPixels(path, 1200, 800, describedUtm());
    const GeoTIFFSource source(path);
    // The raster has the size and position of the coded UTM case, so both ways of naming the
    // projection must give the same coordinates.
    for (const auto& place : PROJECTIONS[1].places) {
        EXPECT_THAT(source.xyToWorld(place.column / 512, place.row / 512, 0),
                    Pair(DoubleNear(place.longitude, 1e-7), DoubleNear(place.latitude, 1e-7)));
    }
}

// Values that no body one could map has: libgeotiff would print them into buffers too small for them.
TEST(GeoTIFFSourceTest, RefusesAProjectionWithImplausibleValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Each case overrides one or two values of a description that opens without them, as the test
    // above shows, so the refusal can only come from the values named. They cover too large, too
    // small, zero, negative, infinite and not a number.
    const struct {
        std::string name;
        std::vector<std::pair<int, double>> values;
    } cases[] = {
        {"huge axes", {{GeogSemiMajorAxisGeoKey, 1e223}, {GeogSemiMinorAxisGeoKey, 1e223}}},
        {"huge semi-major axis", {{GeogSemiMajorAxisGeoKey, 1e252}}},
        {"tiny semi-minor axis", {{GeogSemiMinorAxisGeoKey, 1e3}}},
        {"infinite semi-major axis", {{GeogSemiMajorAxisGeoKey, infinity}}},
        {"huge angles", {{ProjNatOriginLatGeoKey, 1e240}, {ProjNatOriginLongGeoKey, 1e240}}},
        {"latitude beyond a turn", {{ProjNatOriginLatGeoKey, 400}}},
        {"longitude not a number", {{ProjNatOriginLongGeoKey, nan}}},
        {"zero scale", {{ProjScaleAtNatOriginGeoKey, 0}}},
        {"negative scale", {{ProjScaleAtNatOriginGeoKey, -1}}},
        {"huge scale", {{ProjScaleAtNatOriginGeoKey, 1e230}}},
        {"huge false easting", {{ProjFalseEastingGeoKey, 1e250}}},
        {"false northing far beyond the body", {{ProjFalseNorthingGeoKey, -2e9}}},
        {"prime meridian beyond a turn", {{GeogPrimeMeridianLongGeoKey, 1e240}}},
    };
    const test::TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.path() + "implausible.tif";
        // One pixel is enough, since the constructor has to refuse the projection before the
        // raster matters.
        mapgen::writeTiffWithoutPixels(path, 1, 1, replaced(describedUtm(), c.values));
        EXPECT_THAT([&] { GeoTIFFSource source(path); },
                    ThrowsMessage<std::runtime_error>(StrEq("Unsupported map projection in GeoTIFF: " + path)))
            << c.name;
    }

    // A linear unit of the file's own size.
    for (const double metres : {1e230, 1e-30, nan}) {
        Georeferencing georeferencing = describedUtm();
        // replaced() changes double keys only, so the short key is added by hand. The list already
        // holds Linear_Meter under this key, and the user-defined unit follows as a later entry.
        georeferencing.shortKeys.emplace_back(ProjLinearUnitsGeoKey, KvUserDefined);
        georeferencing.doubleKeys.emplace_back(ProjLinearUnitSizeGeoKey, metres);
        const std::string path = dir.path() + "unit.tif";
        mapgen::writeTiffWithoutPixels(path, 1, 1, georeferencing);
        EXPECT_THAT([&] { GeoTIFFSource source(path); },
                    ThrowsMessage<std::runtime_error>(StrEq("Unsupported map projection in GeoTIFF: " + path)))
            << metres << " m";
    }
}

TEST(GeoTIFFSourceTest, ARasterThatCannotBeReadFailsEachTileUntilItCan) {
    const test::TempDir dir;
    const std::string path = dir.path() + "damaged.tif";
    mapgen::writeDamagedTiff(path, PROJECTIONS[0].georeferencing);

    // Opening succeeds although the raster is damaged: the error belongs to loadTileImage, not to
    // the constructor.
    GeoTIFFSource source(path);
    // The second attempt shows that a failed read leaves no state behind that would change the
    // answer to the next one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THAT([&] { source.loadTileImage(0, 0, 0, 0); }, ThrowsMessage<std::runtime_error>(StrEq("TIFF error")));
    }
    // The conversions need nothing from the raster.
    EXPECT_THAT(source.xyToWorld(0, 0, 0), Pair(DoubleNear(9.5, 1e-9), DoubleNear(54.0, 1e-9)));
}

TEST(GeoTIFFSourceTest, ConvertsOnTheGuiThreadWhileTheLoaderReadsTheRaster) {
    const test::TempDir dir;
    auto source = std::make_shared<GeoTIFFSource>(writeSquareMap(dir));
    const auto target = std::make_shared<img::Image>(600, 400, 0);
    img::Stitcher view(target, source);
    // Raster pixel 384 is the middle of the red square, which runs from 256 to 511. It lies 384 *
    // 0.005 = 1.92 degrees from the corner, at 11.42 east and 52.08 north.
    const auto [x, y] = source->worldToXY(9.5 + 384 * 0.005, 54.0 - 384 * 0.005, view.getZoomLevel());
    view.setCenter(x, y);
    // Each pass lets the view work and converts on this thread while tiles may still be loading,
    // so the two uses of the source overlap. The conversion has to stay exact throughout, not just
    // once the view is complete.
    test::waitUntil([&, x = x, y = y] {
        view.doWork();
        EXPECT_THAT(source->xyToWorld(x, y, view.getZoomLevel()),
                    Pair(DoubleNear(11.42, 1e-9), DoubleNear(52.08, 1e-9)));
        return !view.isIncomplete();
    });
    // The view is 600 x 400, so (300, 200) is its centre. At natural size (450, 200) lies 150
    // pixels further right, at raster column 384 + 150 = 534, outside the square.
    EXPECT_EQ(pixelAt(*target, 300, 200), RED);
    EXPECT_EQ(pixelAt(*target, 450, 200), WHITE);
}

TEST(GeoTIFFSourceTest, OpensTheBundledMap) {
    GeoTIFFSource source(test::testdataDir() + "MapTiles/GeoTIFFs/northern_germany_utm32.tif");
    // Hamburg airport, marked on the map with a circle of radius 8.
    const auto [x, y] = source.worldToXY(9.9882, 53.6304, 0);
    const auto tile = source.loadTileImage(0, 0, 0, 0);
    // The fraction of a tile times 512 gives the pixel. This works without subtracting a tile
    // number because the airport lies in tile 0/0.
    const int column = static_cast<int>(x * 512);
    const int row = static_cast<int>(y * 512);
    // Eight pixels right of the centre lies on the circle itself. The mask drops the alpha byte,
    // leaving the dark red to compare.
    EXPECT_EQ(pixelAt(*tile, column + 8, row) & 0xFFFFFF, 0xC00000u);
}

} // namespace

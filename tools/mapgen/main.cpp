// Writes the bundled earth textures, the GeoTIFF, the slippy tile folder and the calibrated chart
// below a testdata folder:
//   generate_maps <testdata folder>
// The pictures are made up, with a degree grid and labels, so that a view shows where it is.
#include "mapgen/DdsWriter.h"
#include "mapgen/TiffWriter.h"

#include "mapgen/Rgba.h"

#include "libimg/Image.h"
#include "maps/Calibration.h"
#include "maps/WebMercator.h"
#include "platform/Platform.h"

#include <proj.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

// A power of two, so that a square halves evenly at each mip level: 256, 128, 64 and so on down to
// 1.
constexpr int TEXTURE_SIDE = 256;
constexpr uint32_t GRID = 0xFF303030;
constexpr uint32_t LABEL = 0xFF000000;

// Made-up land: a smooth pattern over the globe, so that the squares join without seams.
bool isLand(double longitude, double latitude) {
    // The sum depends on the absolute position alone, so two squares agree along a shared edge.
    // The angles are radians: a factor of 0.31 repeats about every 20 degrees of longitude. At (0,
    // 0) the terms are 0, 0.54 and 0, and 0.54 is above 0.2, so that point is land.
    return std::sin(longitude * 0.31) + std::cos(latitude * 0.43 + 1.0) + 0.6 * std::sin((longitude + latitude) * 0.9) >
           0.2;
}

// Latitude comes first here, but toRaster and toPixel take the longitude first.
const struct {
    const char* name;
    double latitude, longitude;
} AIRPORTS[] = {{"EDDH", 53.6304, 9.9882}, {"EDHL", 53.8054, 10.7192}, {"EDHB", 54.2444, 11.021}};

// Land gets redder and less green with each whole degree away from the equator. At latitude 50 the
// shade is 0x32, which gives 0xFF826E40. Even at 90 the two sums are 0xAA and 0x46, so neither
// channel spills into the next one.
uint32_t landColor(double latitude) {
    const int shade = static_cast<int>(std::fabs(latitude));
    return 0xFF000000 | (0x50 + shade) << 16 | (0xA0 - shade) << 8 | 0x40;
}

// The 10-degree square whose south-west corner is at (latitude, longitude); water stays transparent.
img::Image earthSquare(int latitude, int longitude) {
    img::Image square(TEXTURE_SIDE, TEXTURE_SIDE, 0);
    for (int y = 0; y < TEXTURE_SIDE; ++y) {
        // Row 0 is the northern edge, so latitude falls as y grows. Half a pixel is taken off to
        // sample pixel centres: for the square at 50, row 0 lies at 59.98 and row 255 at 50.02.
        const double pixelLatitude = latitude + 10.0 * (TEXTURE_SIDE - 0.5 - y) / TEXTURE_SIDE;
        for (int x = 0; x < TEXTURE_SIDE; ++x) {
            const double pixelLongitude = longitude + 10.0 * (x + 0.5) / TEXTURE_SIDE;
            if (isLand(pixelLongitude, pixelLatitude)) {
                square.drawPixel(x, y, landColor(pixelLatitude));
            }
        }
    }
    for (int degree = 0; degree < 10; ++degree) {
        // Integer division puts the lines at 0, 25, 51, 76 and on to 230. The eastern and southern
        // edges get no line of their own, as the neighbouring square starts with one there.
        const int at = degree * TEXTURE_SIDE / 10;
        square.drawLine(at, 0, at, TEXTURE_SIDE - 1, GRID);
        square.drawLine(0, at, TEXTURE_SIDE - 1, at, GRID);
    }
    // Signs are printed for positive numbers too and the widths are fixed: (50, -10) becomes
    // +50-010. The file name below uses the same format.
    const std::string name = platform::formatString("%+03d%+04d", latitude, longitude);
    square.drawText(name, 20, 6, TEXTURE_SIDE - 26, LABEL, 0xC0FFFFFF, img::ALIGN_LEFT);
    return square;
}

// Binary mode keeps newline bytes inside a DDS from being translated on some platforms. One check
// is enough for a failed open as well, because writing to a stream that didn't open leaves it in
// the failed state.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) {
        throw std::runtime_error("Couldn't write " + path);
    }
}

// The folder has to end with a slash, because file names are appended to it directly.
void writeEarthTextures(const std::string& folder) {
    platform::mkpath(folder);
    // These are south-west corners, so the six squares cover 40 to 60 north and 10 west to 20
    // east.
    for (int latitude : {40, 50}) {
        for (int longitude : {-10, 0, 10}) {
            const img::Image square = earthSquare(latitude, longitude);
            const std::string name = platform::formatString("%+03d%+04d.dds", latitude, longitude);
            writeFile(folder + name, mapgen::encodeDds(square, mapgen::DxtFormat::DXT1,
                                                       mapgen::fullMipChain(TEXTURE_SIDE, TEXTURE_SIDE)));
        }
    }
}

// Northern Germany in UTM zone 32 north, 250 m a pixel, with a graticule every 0.2 degrees and
// the airports of the bundled simulator folder.
void writeGeoTiff(const std::string& path) {
    // The raster spans eastings 520000 to 650000 and northings 6000000 down to 5900000. The EPSG
    // code has to name the same system as the PROJ string below, or the drawing and the tags would
    // disagree.
    const mapgen::Georeferencing georeferencing{32632, 520000, 6000000, 250, 250};
    const int width = 520;
    const int height = 400;

    PJ* utm = proj_create(PJ_DEFAULT_CTX, "+proj=utm +zone=32 +datum=WGS84 +units=m");
    if (!utm) {
        throw std::runtime_error("No UTM projection");
    }
    // Projects to metres, then to pixels. PROJ wants radians here, longitude first. Northings grow
    // upwards and rows downwards, so y is measured from the top: easting 545000 and northing
    // 5975000 give pixel (100, 100).
    const auto toRaster = [&](double longitude, double latitude) {
        const PJ_COORD metres = proj_trans(utm, PJ_FWD, proj_coord(proj_torad(longitude), proj_torad(latitude), 0, 0));
        return std::pair<double, double>{(metres.xy.x - georeferencing.left) / georeferencing.pixelWidth,
                                         (georeferencing.top - metres.xy.y) / georeferencing.pixelHeight};
    };

    img::Image map(width, height, 0xFFF2EEDC);
    for (int step = 0; step <= 20; ++step) {
        const double longitude = 9.2 + 0.2 * step;
        const double latitude = 53.0 + 0.2 * step;
        // Meridians and parallels are generally curved in UTM, so each is drawn as about a hundred
        // short chords. The outer loop goes well past the map, up to 13.2 degrees east, so some
        // chords lie wholly outside the image.
        for (double t = 0; t < 1; t += 0.01) {
            const auto [x1, y1] = toRaster(longitude, 53.0 + 1.4 * t);
            const auto [x2, y2] = toRaster(longitude, 53.0 + 1.4 * (t + 0.01));
            map.drawLineAA(x1, y1, x2, y2, 0x808080);
            const auto [x3, y3] = toRaster(9.2 + 2.2 * t, latitude);
            const auto [x4, y4] = toRaster(9.2 + 2.2 * (t + 0.01), latitude);
            map.drawLineAA(x3, y3, x4, y4, 0x808080);
        }
    }
    for (const auto& airport : AIRPORTS) {
        const auto [x, y] = toRaster(airport.longitude, airport.latitude);
        map.drawCircle(static_cast<int>(x), static_cast<int>(y), 8, 0xFFC00000);
        map.drawText(airport.name, 16, static_cast<int>(x) + 10, static_cast<int>(y) - 8, LABEL, 0, img::ALIGN_LEFT);
    }
    map.drawRectangle(0, 0, width - 1, height - 1, GRID);
    map.drawText("UTM 32N, made-up map", 16, 6, height - 22, LABEL, 0xC0FFFFFF, img::ALIGN_LEFT);
    // toRaster uses this projection, so it can be released only after the last point has been
    // converted.
    proj_destroy(utm);

    platform::mkpath(platform::getDirNameFromPath(path));
    mapgen::writeTiff(path, map, georeferencing);
}

void writePng(const std::string& path, const img::Image& image) {
    // Four bytes a pixel with no padding between rows, which is why the stride passed below is the
    // width times 4.
    const std::vector<uint8_t> rgba = mapgen::rgbaBytes(image);
    if (!stbi_write_png(path.c_str(), image.getWidth(), image.getHeight(), 4, rgba.data(), image.getWidth() * 4)) {
        throw std::runtime_error("Couldn't write " + path);
    }
}

// A made-up map around Hamburg and Luebeck drawn in Web Mercator: each pixel is coloured by the
// position that toWorld gives for it, with the graticule every 0.2 degrees and the airports marked.
template <typename ToWorld, typename ToPixel>
img::Image mercatorMap(int width, int height, uint32_t land, uint32_t water, ToWorld toWorld, ToPixel toPixel) {
    // Everything starts as water and only land is painted over it. toWorld and toPixel must be
    // inverses of each other, otherwise the graticule and airports would shift against the land.
    img::Image map(width, height, water);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto [longitude, latitude] = toWorld(x + 0.5, y + 0.5);
            // Scaling by 8 shrinks the pattern: its 20-degree wave in longitude becomes about 2.5
            // degrees, so that a map 2.2 degrees wide still shows both land and water.
            if (isLand(longitude * 8, latitude * 8)) {
                map.drawPixel(x, y, land);
            }
        }
    }
    // In Mercator, meridians and parallels are straight, so two end points are enough for each
    // line, unlike in the UTM map.
    for (int step = 0; step <= 40; ++step) {
        const auto [x1, y1] = toPixel(8.0 + 0.2 * step, 56.0);
        const auto [x2, y2] = toPixel(8.0 + 0.2 * step, 52.0);
        map.drawLine(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2), GRID);
        const auto [x3, y3] = toPixel(8.0, 52.0 + 0.2 * step);
        const auto [x4, y4] = toPixel(14.0, 52.0 + 0.2 * step);
        map.drawLine(static_cast<int>(x3), static_cast<int>(y3), static_cast<int>(x4), static_cast<int>(y4), GRID);
    }
    for (const auto& airport : AIRPORTS) {
        const auto [x, y] = toPixel(airport.longitude, airport.latitude);
        map.drawCircle(static_cast<int>(x), static_cast<int>(y), 8, 0xFFC00000);
        map.drawText(airport.name, 14, static_cast<int>(x) + 10, static_cast<int>(y) - 8, LABEL, 0, img::ALIGN_LEFT);
    }
    return map;
}

// Slippy tiles zoom/x/y.png of northern Germany at zoom levels 7 to 9.
void writeSlippyFolder(const std::string& folder) {
    constexpr int TILE = 256;
    for (int zoom = 7; zoom <= 9; ++zoom) {
        // The results are in tiles, with the fraction giving the place inside a tile. At zoom 7,
        // 9.2 east is 67.27 and 11.4 east is 68.05, so columns 67 and 68 are written. y grows
        // southwards, hence the loop from north to south, both ends included.
        const auto [west, north] = maps::webmercator::worldToXY(9.2, 54.4, zoom);
        const auto [east, south] = maps::webmercator::worldToXY(11.4, 53.0, zoom);
        for (int x = static_cast<int>(west); x <= static_cast<int>(east); ++x) {
            for (int y = static_cast<int>(north); y <= static_cast<int>(south); ++y) {
                img::Image tile = mercatorMap(
                    TILE, TILE, 0xFFE0D8B0, 0xFFA8C8E8,
                    [&](double px, double py) {
                        return maps::webmercator::xyToWorld(x + px / TILE, y + py / TILE, zoom);
                    },
                    [&](double longitude, double latitude) {
                        const auto [tx, ty] = maps::webmercator::worldToXY(longitude, latitude, zoom);
                        // Positions outside this tile give coordinates below 0 or above 255. A
                        // line or label that crosses a tile edge therefore carries on at the
                        // matching place in the neighbour.
                        return std::pair<double, double>{(tx - x) * TILE, (ty - y) * TILE};
                    });
                tile.drawRectangle(0, 0, TILE - 1, TILE - 1, 0xFF808080);
                tile.drawText(platform::formatString("%d/%d/%d", zoom, x, y), 12, 4, TILE - 18, LABEL, 0xC0FFFFFF,
                              img::ALIGN_LEFT);
                const std::string dir = folder + std::to_string(zoom) + "/" + std::to_string(x) + "/";
                platform::mkpath(dir);
                writePng(dir + std::to_string(y) + ".png", tile);
            }
        }
    }
}

// A picture of northern Germany in Mercator, from 9.2 to 11.4 east and 53.0 to 54.4 north, with
// its calibration beside it: the two corners.
void writeCalibratedChart(const std::string& path) {
    constexpr double WEST = 9.2, EAST = 11.4, NORTH = 54.4, SOUTH = 53.0;
    constexpr int WIDTH = 660;
    const auto [left, top] = maps::webmercator::worldToXY(WEST, NORTH, 0);
    const auto [right, bottom] = maps::webmercator::worldToXY(EAST, SOUTH, 0);
    // At zoom 0 the whole world is one unit wide, so this is pixels per world width: 660 / (2.2 /
    // 360) = 108000. The same scale serves both axes, and the height follows from it, roughly 710
    // rows.
    const double scale = WIDTH / (right - left);
    const int height = static_cast<int>(std::lround((bottom - top) * scale));

    img::Image chart = mercatorMap(
        WIDTH, height, 0xFFF4E6C8, 0xFFC8DCF0,
        [&, left = left, top = top](double px, double py) {
            return maps::webmercator::xyToWorld(left + px / scale, top + py / scale, 0);
        },
        [&, left = left, top = top](double longitude, double latitude) {
            const auto [x, y] = maps::webmercator::worldToXY(longitude, latitude, 0);
            return std::pair<double, double>{(x - left) * scale, (y - top) * scale};
        });
    chart.drawRectangle(0, 0, WIDTH - 1, height - 1, GRID);
    chart.drawText("Mercator chart, made up", 16, 6, height - 22, LABEL, 0xC0FFFFFF, img::ALIGN_LEFT);
    platform::mkpath(platform::getDirNameFromPath(path));
    writePng(path, chart);

    maps::Calibration calibration;
    // Picture positions are fractions, (0, 0) for the top-left corner and (1, 1) for the
    // bottom-right one, followed by latitude and then longitude. They must stay the corners that
    // the chart was drawn from.
    calibration.setPoint1(0, 0, NORTH, WEST);
    calibration.setPoint2(1, 1, SOUTH, EAST);
    writeFile(path + ".json", calibration.toString());
}

} // namespace

// Returns 2 for wrong usage and 1 when a step throws. The steps run in turn, so files written
// before a failure stay on disk.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <testdata folder>\n", argv[0]);
        return 2;
    }
    try {
        const std::string testdata = std::string(argv[1]) + "/";
        writeEarthTextures(testdata + "xplane/Resources/bitmaps/Earth Orbit Textures/");
        writeGeoTiff(testdata + "MapTiles/GeoTIFFs/northern_germany_utm32.tif");
        writeSlippyFolder(testdata + "MapTiles/EPSG-3857/northern_germany/");
        writeCalibratedChart(testdata + "MapTiles/Mercator/northern_germany.png");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "generate_maps: %s\n", e.what());
        return 1;
    }
    return 0;
}

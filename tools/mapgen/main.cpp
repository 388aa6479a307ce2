// Writes the bundled earth textures and the GeoTIFF below a testdata folder:
//   generate_maps <testdata folder>
// The pictures are made up, with a degree grid and labels, so that a view shows where it is.
#include "mapgen/DdsWriter.h"
#include "mapgen/TiffWriter.h"

#include "libimg/Image.h"
#include "platform/Platform.h"

#include <proj.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

constexpr int TEXTURE_SIDE = 256;
constexpr uint32_t GRID = 0xFF303030;
constexpr uint32_t LABEL = 0xFF000000;

// Made-up land: a smooth pattern over the globe, so that the squares join without seams.
bool isLand(double longitude, double latitude) {
    return std::sin(longitude * 0.31) + std::cos(latitude * 0.43 + 1.0) + 0.6 * std::sin((longitude + latitude) * 0.9) >
           0.2;
}

uint32_t landColor(double latitude) {
    const int shade = static_cast<int>(std::fabs(latitude));
    return 0xFF000000 | (0x50 + shade) << 16 | (0xA0 - shade) << 8 | 0x40;
}

// The 10-degree square whose south-west corner is at (latitude, longitude); water stays transparent.
img::Image earthSquare(int latitude, int longitude) {
    img::Image square(TEXTURE_SIDE, TEXTURE_SIDE, 0);
    for (int y = 0; y < TEXTURE_SIDE; ++y) {
        const double pixelLatitude = latitude + 10.0 * (TEXTURE_SIDE - 0.5 - y) / TEXTURE_SIDE;
        for (int x = 0; x < TEXTURE_SIDE; ++x) {
            const double pixelLongitude = longitude + 10.0 * (x + 0.5) / TEXTURE_SIDE;
            if (isLand(pixelLongitude, pixelLatitude)) {
                square.drawPixel(x, y, landColor(pixelLatitude));
            }
        }
    }
    for (int degree = 0; degree < 10; ++degree) {
        const int at = degree * TEXTURE_SIDE / 10;
        square.drawLine(at, 0, at, TEXTURE_SIDE - 1, GRID);
        square.drawLine(0, at, TEXTURE_SIDE - 1, at, GRID);
    }
    const std::string name = platform::formatString("%+03d%+04d", latitude, longitude);
    square.drawText(name, 20, 6, TEXTURE_SIDE - 26, LABEL, 0xC0FFFFFF, img::ALIGN_LEFT);
    return square;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) {
        throw std::runtime_error("Couldn't write " + path);
    }
}

void writeEarthTextures(const std::string& folder) {
    platform::mkpath(folder);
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
    const mapgen::Georeferencing georeferencing{32632, 520000, 6000000, 250, 250};
    const int width = 520;
    const int height = 400;

    PJ* utm = proj_create(PJ_DEFAULT_CTX, "+proj=utm +zone=32 +datum=WGS84 +units=m");
    if (!utm) {
        throw std::runtime_error("No UTM projection");
    }
    const auto toRaster = [&](double longitude, double latitude) {
        const PJ_COORD metres =
            proj_trans(utm, PJ_FWD, proj_coord(proj_torad(longitude), proj_torad(latitude), 0, 0));
        return std::pair<double, double>{(metres.xy.x - georeferencing.left) / georeferencing.pixelWidth,
                                         (georeferencing.top - metres.xy.y) / georeferencing.pixelHeight};
    };

    img::Image map(width, height, 0xFFF2EEDC);
    for (int step = 0; step <= 20; ++step) {
        const double longitude = 9.2 + 0.2 * step;
        const double latitude = 53.0 + 0.2 * step;
        for (double t = 0; t < 1; t += 0.01) {
            const auto [x1, y1] = toRaster(longitude, 53.0 + 1.4 * t);
            const auto [x2, y2] = toRaster(longitude, 53.0 + 1.4 * (t + 0.01));
            map.drawLineAA(x1, y1, x2, y2, 0x808080);
            const auto [x3, y3] = toRaster(9.2 + 2.2 * t, latitude);
            const auto [x4, y4] = toRaster(9.2 + 2.2 * (t + 0.01), latitude);
            map.drawLineAA(x3, y3, x4, y4, 0x808080);
        }
    }
    const struct {
        const char* name;
        double latitude, longitude;
    } airports[] = {{"EDDH", 53.6304, 9.9882}, {"EDHL", 53.8054, 10.7192}, {"EDHB", 54.2444, 11.021}};
    for (const auto& airport : airports) {
        const auto [x, y] = toRaster(airport.longitude, airport.latitude);
        map.drawCircle(static_cast<int>(x), static_cast<int>(y), 8, 0xFFC00000);
        map.drawText(airport.name, 16, static_cast<int>(x) + 10, static_cast<int>(y) - 8, LABEL, 0,
                     img::ALIGN_LEFT);
    }
    map.drawRectangle(0, 0, width - 1, height - 1, GRID);
    map.drawText("UTM 32N, made-up map", 16, 6, height - 22, LABEL, 0xC0FFFFFF, img::ALIGN_LEFT);
    proj_destroy(utm);

    platform::mkpath(platform::getDirNameFromPath(path));
    mapgen::writeTiff(path, map, georeferencing);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <testdata folder>\n", argv[0]);
        return 2;
    }
    try {
        const std::string testdata = std::string(argv[1]) + "/";
        writeEarthTextures(testdata + "xplane/Resources/bitmaps/Earth Orbit Textures/");
        writeGeoTiff(testdata + "MapTiles/GeoTIFFs/northern_germany_utm32.tif");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "generate_maps: %s\n", e.what());
        return 1;
    }
    return 0;
}

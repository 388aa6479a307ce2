// GeoTIFF maps: georeferencing, coordinate conversion and the tiles of the raster.
#include "libimg/XTiffImage.h"
#include "maps/sources/GeoTIFFSource.h"

#include "support/Files.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

namespace {

// A raster that claims more is real enough (sectional charts are larger), but reading it would
// only measure the allocator.
constexpr int64_t MAX_RASTER_PIXELS = 4'000'000;

bool smallEnough(const std::string& path) {
    img::XTiffImage image;
    image.loadTIFF(path);
    return int64_t{image.getFullWidth()} * image.getFullHeight() <= MAX_RASTER_PIXELS;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const test::TempDir dir;
    const std::string path = dir.write("map.tif", std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        if (!smallEnough(path)) {
            return 0;
        }
        maps::GeoTIFFSource source(path);
        const img::TilePoint centre = source.suggestInitialCenter(0);
        source.xyToWorld(centre.first, centre.second, 0);
        source.worldToXY(10.0, 53.5, 0);
        for (int zoom : {source.getMinZoomLevel(), 0}) {
            if (source.isTileValid(0, 0, 0, zoom)) {
                source.loadTileImage(0, 0, 0, zoom);
            }
        }
    } catch (const std::exception&) {
    }
    return 0;
}

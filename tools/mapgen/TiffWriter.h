// Writes TIFF and GeoTIFF rasters with libtiff and libgeotiff, for tests and the bundled map.
#pragma once

#include "libimg/Image.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mapgen {

// A north-up raster: model coordinates of its top-left corner and model units per pixel.
struct Georeferencing {
    int epsg = 4326; // 4326 for latitude and longitude, otherwise the code of a projected system
    double left = 0;
    double top = 0;
    double pixelWidth = 1;
    double pixelHeight = 1;
    // Written after the keys above: a system that the file describes itself (epsg 32767, user
    // defined) names its transformation, ellipsoid, units and parameters here.
    std::vector<std::pair<int, int>> shortKeys = {};
    std::vector<std::pair<int, double>> doubleKeys = {};
};

// RGBA, deflate-compressed; without georeferencing a plain TIFF. Throws std::runtime_error.
void writeTiff(const std::string& path, const img::Image& image, const std::optional<Georeferencing>& georeferencing);

// A TIFF whose tags claim the size but whose one strip holds no real pixels.
void writeTiffWithoutPixels(const std::string& path, int width, int height,
                            const std::optional<Georeferencing>& georeferencing = std::nullopt);

// A 256 x 256 TIFF whose strips libtiff cannot decompress; its tags are intact.
void writeDamagedTiff(const std::string& path, const std::optional<Georeferencing>& georeferencing);

} // namespace mapgen

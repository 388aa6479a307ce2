#include "maps/sources/EPSGSource.h"

#include "maps/WebMercator.h"
#include "platform/Platform.h"

#include <algorithm>
#include <stdexcept>

namespace maps {

namespace {

constexpr int TILE_SIZE = 256;

} // namespace

EPSGSource::EPSGSource(const std::string& folder) : directory(folder) {
    for (const platform::DirEntry& entry : platform::readDirectory(directory)) {
        if (!entry.isDirectory) {
            continue;
        }
        // Like std::stoi everywhere: "12_old" is zoom 12, "old" is refused.
        const int zoom = std::stoi(entry.utf8Name);
        minZoom = std::min(minZoom, zoom);
        maxZoom = std::max(maxZoom, zoom);
    }
    if (minZoom > maxZoom) {
        throw std::runtime_error("No zoom levels");
    }
}

int EPSGSource::getInitialZoomLevel() const {
    // Both may lie anywhere in the int range.
    return static_cast<int>(minZoom + (static_cast<long long>(maxZoom) - minZoom) / 2);
}

img::TilePoint EPSGSource::suggestInitialCenter(int /*page*/) const {
    return {0, 0};
}

std::pair<int, int> EPSGSource::getTileDimensions(int /*zoom*/) const {
    return {TILE_SIZE, TILE_SIZE};
}

img::TilePoint EPSGSource::transformZoomedPoint(int /*page*/, double x, double y, int oldZoom, int newZoom) const {
    return webmercator::transformZoomedPoint(x, y, oldZoom, newZoom);
}

bool EPSGSource::isTileValid(int page, int x, int y, int zoom) const {
    return webmercator::isTileValid(page, x, y, zoom);
}

std::string EPSGSource::getUniqueTileName(int page, int x, int y, int zoom) const {
    if (!isTileValid(page, x, y, zoom)) {
        throw std::runtime_error("Invalid coordinates");
    }
    return std::to_string(zoom) + "/" + std::to_string(x) + "/" + std::to_string(y) + ".png";
}

// The folder is the pilot's own: a tile of another size is fitted to the grid, and the file stays as it is.
std::unique_ptr<img::Image> EPSGSource::loadTileImage(int page, int x, int y, int zoom) {
    const auto [width, height] = getTileDimensions(zoom);
    auto image = std::make_unique<img::Image>();
    image->loadImageFile(directory + "/" + getUniqueTileName(page, x, y, zoom), img::maxTilePixels({width, height}));
    if (image->getWidth() != width || image->getHeight() != height) {
        image->scale(width, height);
    }
    return image;
}

img::TilePoint EPSGSource::worldToXY(double longitude, double latitude, int zoom) const {
    return webmercator::worldToXY(longitude, latitude, zoom);
}

img::WorldPosition EPSGSource::xyToWorld(double x, double y, int zoom) const {
    return webmercator::xyToWorld(x, y, zoom);
}

} // namespace maps

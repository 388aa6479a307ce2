#include "maps/sources/XPlaneSource.h"

#include "libimg/DDSImage.h"
#include "platform/Platform.h"

#include <algorithm>
#include <stdexcept>

namespace maps {

namespace {

constexpr int COLUMNS = 36;
constexpr int ROWS = 18;
constexpr int DEGREES_PER_TILE = 10;
constexpr int BASE_TILE_SIZE = 1024;

} // namespace

XPlaneSource::XPlaneSource(const std::string& texturePath) : texturePath(texturePath) {}

img::TilePoint XPlaneSource::suggestInitialCenter(int) const {
    return {0, 0};
}

std::pair<int, int> XPlaneSource::getTileDimensions(int zoom) const {
    // Outside the zoom range the shift would be meaningless.
    zoom = std::clamp(zoom, getMinZoomLevel(), getMaxZoomLevel());
    const int side = zoom < baseZoom ? BASE_TILE_SIZE >> (baseZoom - zoom) : BASE_TILE_SIZE << (zoom - baseZoom);
    return {side, side};
}

// The grid is the same at every zoom level.
img::TilePoint XPlaneSource::transformZoomedPoint(int, double x, double y, int, int) const {
    return {x, y};
}

bool XPlaneSource::isTileValid(int page, int x, int y, int) const {
    return page == 0 && x >= 0 && x < COLUMNS && y >= 0 && y < ROWS;
}

std::string XPlaneSource::getUniqueTileName(int page, int x, int y, int zoom) const {
    if (!isTileValid(page, x, y, zoom)) {
        throw std::runtime_error("Invalid coordinates");
    }
    return platform::formatString("%d/%d/%d", zoom, x, y);
}

std::string XPlaneSource::textureName(int x, int y) {
    const int latitude = 80 - DEGREES_PER_TILE * y;
    const int longitude = DEGREES_PER_TILE * x - 180;
    return platform::formatString("%+03d%+04d.dds", latitude, longitude);
}

std::unique_ptr<img::Image> XPlaneSource::loadTileImage(int page, int x, int y, int zoom) {
    if (!isTileValid(page, x, y, zoom)) {
        throw std::runtime_error("Invalid coordinates");
    }
    const auto [width, height] = getTileDimensions(zoom);
    const std::string path = texturePath + textureName(x, y);
    if (!platform::fileExists(path)) {
        return std::make_unique<img::Image>(width, height, backgroundColor);
    }

    auto tile = std::make_unique<img::DDSImage>(path, std::max(0, baseZoom - zoom));
    tile->alphaBlend(backgroundColor);
    // The simulator's textures are 1024 pixels wide and fit every zoom below the base one as
    // they are; smaller textures are stretched so that the squares still meet.
    if (tile->getWidth() != width || tile->getHeight() != height) {
        tile->scale(width, height);
    }
    return tile;
}

img::TilePoint XPlaneSource::worldToXY(double longitude, double latitude, int) const {
    return {(longitude + 180) / DEGREES_PER_TILE, (90 - latitude) / DEGREES_PER_TILE};
}

img::WorldPosition XPlaneSource::xyToWorld(double x, double y, int) const {
    return {x * DEGREES_PER_TILE - 180, 90 - y * DEGREES_PER_TILE};
}

} // namespace maps

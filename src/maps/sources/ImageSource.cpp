/*
 * Cuts 256-pixel tiles from one picture in memory and shrinks them for the lower zoom levels. Tile
 * points are scaled pixels divided by TILE_SIZE, and scaled pixels are picture pixels times
 * scaleAt(zoom). The calibration is kept in unscaled pixels, so it holds at every zoom level. The
 * picture may be exchanged while tiles load, but its size is fixed at construction.
 */
#include "maps/sources/ImageSource.h"

#include "libimg/Rasterizer.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace maps {

namespace {

constexpr int TILE_SIZE = 256;

// The natural logarithm of the factor between two zoom levels.
constexpr double LOG_ZOOM_STEP = 0.3465735902799727;

// Pictures zoom in the same steps as documents.
float scaleAt(int zoom) {
    return img::Rasterizer::zoomToScale(zoom);
}

// Where a tile column or row begins in the scaled picture.
float tileStart(int index) {
    return static_cast<float>(index) * TILE_SIZE;
}

} // namespace

ImageSource::ImageSource(std::shared_ptr<img::Image> picture)
    : width(picture->getWidth()), height(picture->getHeight()), image(std::move(picture)) {}

void ImageSource::changeImage(std::shared_ptr<img::Image> picture) {
    if (picture->getWidth() == width && picture->getHeight() == height) {
        std::lock_guard lock(imageMutex);
        image = std::move(picture);
    }
}

// The level at which the larger side is about one tile long.
int ImageSource::getMinZoomLevel() const {
    const double largerSide = std::max({width, height, 1});
    // The cast drops the fraction, towards zero. A larger side of 1100 gives -log(1100 / 256) /
    // LOG_ZOOM_STEP = -4.2, so level -4, where that side is 275 pixels long.
    return static_cast<int>(-std::log(largerSide / TILE_SIZE) / LOG_ZOOM_STEP);
}

int ImageSource::getInitialZoomLevel() const {
    return getMinZoomLevel() + (getMaxZoomLevel() - getMinZoomLevel()) / 2;
}

// A chart is read from its top.
img::TilePoint ImageSource::suggestInitialCenter(int) const {
    const float scale = scaleAt(getInitialZoomLevel());
    return {width * 0.5 / TILE_SIZE * scale, height * 0.25 / TILE_SIZE * scale};
}

std::pair<int, int> ImageSource::getTileDimensions(int) const {
    return {TILE_SIZE, TILE_SIZE};
}

img::TilePoint ImageSource::transformZoomedPoint(int, double x, double y, int oldZoom, int newZoom) const {
    const float oldScale = scaleAt(oldZoom);
    const float newScale = scaleAt(newZoom);
    return {x / (width * oldScale) * (width * newScale), y / (height * oldScale) * (height * newScale)};
}

bool ImageSource::isTileValid(int page, int x, int y, int zoom) const {
    const float scale = scaleAt(zoom);
    // Strictly less, so a tile beginning right on the edge is refused: 512 scaled pixels have
    // columns 0 and 1 only.
    return page == 0 && x >= 0 && y >= 0 && tileStart(x) < width * scale && tileStart(y) < height * scale;
}

std::string ImageSource::getUniqueTileName(int page, int x, int y, int zoom) const {
    if (!isTileValid(page, x, y, zoom)) {
        throw std::runtime_error("Invalid coordinates");
    }
    return platform::formatString("%d/%d/%d", zoom, x, y);
}

std::unique_ptr<img::Image> ImageSource::loadTileImage(int page, int x, int y, int zoom) {
    if (page != 0) {
        throw std::runtime_error("Invalid page for image");
    }

    const float scale = scaleAt(zoom);
    // The tile's side in unscaled pixels. At scale 0.5 it is 512, so column 1 is cut from pixel
    // 512 on and then halved to TILE_SIZE.
    const int side = static_cast<int>(TILE_SIZE / scale);
    auto tile = std::make_unique<img::Image>(side, side, 0);
    getImage()->copyTo(*tile, static_cast<int>(tileStart(x) / scale), static_cast<int>(tileStart(y) / scale));
    // Resampling at the natural size would only blur the lettering.
    if (side != TILE_SIZE) {
        tile->scale(TILE_SIZE, TILE_SIZE);
    }
    return tile;
}

img::TilePoint ImageSource::worldToXY(double longitude, double latitude, int zoom) const {
    const auto [x, y] = calibration.worldToPixels(longitude, latitude);
    return {x / TILE_SIZE * scaleAt(zoom), y / TILE_SIZE * scaleAt(zoom)};
}

img::WorldPosition ImageSource::xyToWorld(double x, double y, int zoom) const {
    return calibration.pixelsToWorld(x * TILE_SIZE / scaleAt(zoom), y * TILE_SIZE / scaleAt(zoom));
}

void ImageSource::attachCalibration1(double x, double y, double latitude, double longitude, int zoom) {
    // Brings the point back to the unscaled picture: 300 at scale 0.5 is stored as 600. Latitude
    // comes first here, but longitude first in worldToPixels.
    calibration.setPoint1(x / scaleAt(zoom), y / scaleAt(zoom), latitude, longitude);
}

void ImageSource::attachCalibration2(double x, double y, double latitude, double longitude, int zoom) {
    calibration.setPoint2(x / scaleAt(zoom), y / scaleAt(zoom), latitude, longitude);
}

std::shared_ptr<const img::Image> ImageSource::getImage() const {
    // The lock covers only the copying of the pointer. The copy keeps the old picture alive while
    // a tile is cut from it, even if changeImage runs meanwhile.
    std::lock_guard lock(imageMutex);
    return image;
}

} // namespace maps

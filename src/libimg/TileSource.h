// A zoomable picture made of tiles: a map, a document or an image.
#pragma once

#include "libimg/Image.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace img {

// A position in tile units: the integer parts are column and row, the fractions lie inside that tile.
using TilePoint = std::pair<double, double>;

// Longitude first, then latitude, in degrees.
using WorldPosition = std::pair<double, double>;

// What a load stopped by cancelPendingLoads throws. Only this means "cancelled": any other exception,
// std::out_of_range included, is a failed tile.
class LoadCancelled : public std::out_of_range {
public:
    LoadCancelled() : std::out_of_range("Cancelled") {}
};

// What a load throws when it failed for a reason that may pass, such as an unreachable server:
// the tile cache asks for such a tile again after a pause, and never for one that was refused.
class LoadUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a load throws when the tile arrived but cannot be used, such as bytes that cannot be
// decoded: the tile cache warns once for each such cause.
class LoadDamaged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The most pixels that a tile's file may hold before it is decoded. A file far larger than a tile
// is refused from its header, so that a broken or hostile one cannot take the memory.
constexpr size_t TILE_DECODE_FACTOR = 16;

inline size_t maxTilePixels(std::pair<int, int> tileSize) {
    const auto [width, height] = tileSize;
    return TILE_DECODE_FACTOR * static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
}

// Decodes the bytes that a source fetched for a tile of tileSize, keeping them when asked to.
inline std::unique_ptr<Image> decodeTile(const std::vector<uint8_t>& bytes, bool keep, std::pair<int, int> tileSize) {
    auto image = std::make_unique<Image>();
    try {
        image->loadEncodedData(bytes, keep, maxTilePixels(tileSize));
    } catch (const std::runtime_error& e) {
        throw LoadDamaged(e.what());
    }
    return image;
}

// loadTileImage runs on a view's loader thread while the GUI thread keeps calling everything else;
// getUniqueTileName is called from both.
class TileSource {
public:
    virtual int getMinZoomLevel() const = 0;
    virtual int getMaxZoomLevel() const = 0;
    virtual int getInitialZoomLevel() const = 0;

    // Where a new view of the page is centred, at the initial zoom level.
    virtual TilePoint suggestInitialCenter(int page) const = 0;

    // Width and height of every tile, in pixels.
    virtual std::pair<int, int> getTileDimensions(int zoom) const = 0;

    // Whether worldToXY and xyToWorld are meaningful.
    virtual bool supportsWorldCoords() const = 0;

    // The point that shows the same spot of the picture at the new zoom level.
    virtual TilePoint transformZoomedPoint(int page, double x, double y, int oldZoom, int newZoom) const = 0;

    // Called with the tile cache locked: these two only set or clear a flag and never wait.
    virtual void cancelPendingLoads() = 0;
    virtual void resumeLoading() = 0;

    virtual int getPageCount() const = 0;
    virtual bool isTileValid(int page, int x, int y, int zoom) const = 0;

    // The tile's key in memory and its file path below the disk cache directory.
    virtual std::string getUniqueTileName(int page, int x, int y, int zoom) const = 0;

    // A cancelled load throws LoadCancelled; any other exception marks the tile as failed.
    virtual std::unique_ptr<Image> loadTileImage(int page, int x, int y, int zoom) = 0;

    virtual TilePoint worldToXY(double longitude, double latitude, int zoom) const = 0;
    virtual WorldPosition xyToWorld(double x, double y, int zoom) const = 0;

    // The reference points of a two-point calibration; x and y are in the source's own units.
    virtual void attachCalibration1(double /*x*/, double /*y*/, double /*latitude*/, double /*longitude*/,
                                    int /*zoom*/) {}
    virtual void attachCalibration2(double /*x*/, double /*y*/, double /*latitude*/, double /*longitude*/,
                                    int /*zoom*/) {}

    virtual std::string getCopyrightInfo() const { return {}; }

    virtual ~TileSource() = default;
};

} // namespace img

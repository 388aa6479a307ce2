/*
 * Shows a PDF's pages as tiles drawn by the rasterizer, and ties them to world coordinates through
 * a calibration. Positions pass through page fractions, where 0 to 1 spans the page, because these
 * stay the same at every zoom level. toFraction and toTilePoint convert in either direction, and
 * the calibration stores its points as such fractions. For a document opened by path, the
 * calibration is kept in a JSON file beside it.
 */
#include "maps/sources/PDFSource.h"

#include "platform/Logger.h"
#include "platform/Platform.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace maps {

namespace {

// Every page shares the one calibration, which is measured on this page.
constexpr int CALIBRATED_PAGE = 0;

} // namespace

PDFSource::PDFSource(const std::string& path) : calibrationPath(path + ".json"), rasterizer(path) {
    try {
        // A calibration that cannot be read is only logged, so the document still opens, without
        // it.
        loadCalibration();
    } catch (const std::exception& e) {
        logger::info("No calibration: %s", e.what());
    }
}

// Leaves calibrationPath empty, so a calibration made on such a document lasts only as long as
// this object.
PDFSource::PDFSource(const std::vector<uint8_t>& bytes) : rasterizer(bytes) {}

img::TilePoint PDFSource::suggestInitialCenter(int page) const {
    return toTilePoint(page, {0.5, 0.5}, getInitialZoomLevel());
}

std::pair<int, int> PDFSource::getTileDimensions(int) const {
    return {rasterizer.getTileSize(), rasterizer.getTileSize()};
}

img::TilePoint PDFSource::transformZoomedPoint(int page, double x, double y, int oldZoom, int newZoom) const {
    return toTilePoint(page, toFraction(page, {x, y}, oldZoom), newZoom);
}

bool PDFSource::isTileValid(int page, int x, int y, int zoom) const {
    // 64 bits keep x * tileSize from overflowing for a large x. The page is checked before the
    // rasterizer is asked for its size.
    const int64_t tileSize = rasterizer.getTileSize();
    return page >= 0 && page < getPageCount() && x >= 0 && y >= 0 &&
           x * tileSize < rasterizer.getPageWidth(page, zoom) && y * tileSize < rasterizer.getPageHeight(page, zoom);
}

std::string PDFSource::getUniqueTileName(int page, int x, int y, int zoom) const {
    return platform::formatString("%d/%d/%d/%d", zoom, x, y, page);
}

std::unique_ptr<img::Image> PDFSource::loadTileImage(int page, int x, int y, int zoom) {
    return rasterizer.loadTile(page, x, y, zoom, nightMode);
}

img::TilePoint PDFSource::worldToXY(double longitude, double latitude, int zoom) const {
    // Despite its name, worldToPixels yields page fractions here, since the calibration points
    // were set as fractions.
    return toTilePoint(CALIBRATED_PAGE, calibration.worldToPixels(longitude, latitude), zoom);
}

img::WorldPosition PDFSource::xyToWorld(double x, double y, int zoom) const {
    const auto [across, down] = toFraction(CALIBRATED_PAGE, {x, y}, zoom);
    return calibration.pixelsToWorld(across, down);
}

void PDFSource::attachCalibration1(double x, double y, double latitude, double longitude, int zoom) {
    const auto [across, down] = toFraction(CALIBRATED_PAGE, {x, y}, zoom);
    // Nothing is written to the file yet; that waits for the second point.
    calibration.setPoint1(across, down, latitude, longitude);
}

void PDFSource::attachCalibration2(double x, double y, double latitude, double longitude, int zoom) {
    const auto [across, down] = toFraction(CALIBRATED_PAGE, {x, y}, zoom);
    const bool usable = calibration.setPoint2(across, down, latitude, longitude);
    if (!usable && calibration.hasCalibration()) {
        // The earlier calibration stays in force, so its file must survive too.
        return;
    }

    try {
        storeCalibration();
    } catch (const std::exception& e) {
        // A failed write costs only the file: the points set above stay in use for this session.
        logger::warn("Couldn't store calibration: %s", e.what());
    }
}

// In tiles. A small page shrinks to no pixels at the lowest zoom levels, but must not be divided by zero.
img::TilePoint PDFSource::getPageExtent(int page, int zoom) const {
    const double tileSize = rasterizer.getTileSize();
    return {std::max(1, rasterizer.getPageWidth(page, zoom)) / tileSize,
            std::max(1, rasterizer.getPageHeight(page, zoom)) / tileSize};
}

PDFSource::PageFraction PDFSource::toFraction(int page, img::TilePoint point, int zoom) const {
    // With 512-pixel tiles, a page of 1024 by 1536 pixels is 2 by 3 tiles, so the point (1, 0.75)
    // becomes the fraction (0.5, 0.25). Points off the page are not clamped and give fractions
    // outside 0 to 1.
    const auto [width, height] = getPageExtent(page, zoom);
    return {point.first / width, point.second / height};
}

img::TilePoint PDFSource::toTilePoint(int page, PageFraction fraction, int zoom) const {
    const auto [width, height] = getPageExtent(page, zoom);
    return {fraction.first * width, fraction.second * height};
}

void PDFSource::loadCalibration() {
    // A file that cannot be opened is no error and leaves the calibration as it was.
    if (std::ifstream file{calibrationPath}) {
        calibration.fromString(std::string(std::istreambuf_iterator<char>(file), {}));
    }
}

void PDFSource::storeCalibration() const {
    if (!calibrationPath.empty()) {
        platform::writeFileAtomically(calibrationPath, calibration.toString());
    }
}

} // namespace maps

// The tile source of a document: a PDF or image file, or a PDF held in memory.
// A file's calibration is kept beside it, under its name followed by ".json".
#pragma once

#include "libimg/Rasterizer.h"
#include "libimg/TileSource.h"
#include "maps/Calibration.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace maps {

class PDFSource : public img::TileSource {
public:
    // Both throw std::runtime_error for a document that cannot be opened.
    explicit PDFSource(const std::string& path);
    explicit PDFSource(const std::vector<uint8_t>& bytes);

    // Applies to the tiles rendered afterwards; the caller invalidates its view.
    void setNightMode(bool night) { nightMode = night; }

    int getMinZoomLevel() const override { return -10; }
    int getMaxZoomLevel() const override { return 10; }
    int getInitialZoomLevel() const override { return -1; }
    img::TilePoint suggestInitialCenter(int page) const override;
    std::pair<int, int> getTileDimensions(int zoom) const override;
    bool supportsWorldCoords() const override { return calibration.hasCalibration(); }
    img::TilePoint transformZoomedPoint(int page, double x, double y, int oldZoom, int newZoom) const override;
    // Aborts the render under way, so that closing a view never waits for a heavy page.
    void cancelPendingLoads() override { rasterizer.abortRendering(); }
    void resumeLoading() override { rasterizer.resumeRendering(); }
    int getPageCount() const override { return rasterizer.getPageCount(); }
    bool isTileValid(int page, int x, int y, int zoom) const override;
    std::string getUniqueTileName(int page, int x, int y, int zoom) const override;
    std::unique_ptr<img::Image> loadTileImage(int page, int x, int y, int zoom) override;
    img::TilePoint worldToXY(double longitude, double latitude, int zoom) const override;
    img::WorldPosition xyToWorld(double x, double y, int zoom) const override;

    // x and y are a tile point at the zoom level.
    void attachCalibration1(double x, double y, double latitude, double longitude, int zoom) override;
    void attachCalibration2(double x, double y, double latitude, double longitude, int zoom) override;

private:
    // A position as fractions of a page's width and height, the same at every zoom level.
    using PageFraction = std::pair<double, double>;

    img::TilePoint getPageExtent(int page, int zoom) const;
    PageFraction toFraction(int page, img::TilePoint point, int zoom) const;
    img::TilePoint toTilePoint(int page, PageFraction fraction, int zoom) const;
    void loadCalibration();
    void storeCalibration() const;

    // Empty for a document in memory.
    const std::string calibrationPath;
    img::Rasterizer rasterizer;
    Calibration calibration;
    std::atomic_bool nightMode{false};
};

} // namespace maps

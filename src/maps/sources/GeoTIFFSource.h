// A georeferenced raster file (GeoTIFF) as a map: 512-pixel tiles at power-of-two scales, zoom 0
// showing the raster at its own resolution.
#pragma once

#include "libimg/TileSource.h"
#include "libimg/XTiffImage.h"

#include <memory>
#include <mutex>
#include <string>

namespace maps {

class GeoTIFFSource : public img::TileSource {
public:
    // Throws std::runtime_error when the file cannot be opened or is not georeferenced.
    explicit GeoTIFFSource(const std::string& path);
    ~GeoTIFFSource() override;

    // 2^zoom.
    static float zoomToScale(int zoom);

    int getMinZoomLevel() const override;
    int getMaxZoomLevel() const override { return 2; }
    int getInitialZoomLevel() const override { return 0; }
    img::TilePoint suggestInitialCenter(int page) const override;
    std::pair<int, int> getTileDimensions(int zoom) const override;
    bool supportsWorldCoords() const override { return true; }
    img::TilePoint transformZoomedPoint(int page, double x, double y, int oldZoom, int newZoom) const override;
    void cancelPendingLoads() override {}
    void resumeLoading() override {}
    int getPageCount() const override { return 1; }
    bool isTileValid(int page, int x, int y, int zoom) const override;
    std::string getUniqueTileName(int page, int x, int y, int zoom) const override;
    // The first call reads the whole raster.
    std::unique_ptr<img::Image> loadTileImage(int page, int x, int y, int zoom) override;
    img::TilePoint worldToXY(double longitude, double latitude, int zoom) const override;
    img::WorldPosition xyToWorld(double x, double y, int zoom) const override;

private:
    // The file's definition and the conversions built from it once.
    struct Georeference;

    const int tileSize = 512;
    img::XTiffImage image;
    // The loader thread reads the raster through the file handle; the conversions never touch it.
    std::unique_ptr<const Georeference> georeference;
    // Two views of one source load from two threads.
    std::mutex rasterMutex;
};

} // namespace maps

// The simulator's earth orbit textures as a world map: 36 x 18 squares of 10 by 10 degrees in a
// plain latitude/longitude grid, one DDS file per square and one tile per file at every zoom level.
#pragma once

#include "libimg/TileSource.h"

#include <cstdint>
#include <string>

namespace maps {

class XPlaneSource : public img::TileSource {
public:
    // The folder ends in "/"; file names are appended as they are.
    explicit XPlaneSource(const std::string& texturePath);

    int getMinZoomLevel() const override { return 0; }
    int getMaxZoomLevel() const override { return baseZoom + 1; }
    int getInitialZoomLevel() const override { return baseZoom; }
    img::TilePoint suggestInitialCenter(int page) const override;
    std::pair<int, int> getTileDimensions(int zoom) const override;
    bool supportsWorldCoords() const override { return true; }
    img::TilePoint transformZoomedPoint(int page, double x, double y, int oldZoom, int newZoom) const override;
    void cancelPendingLoads() override {}
    void resumeLoading() override {}
    int getPageCount() const override { return 1; }
    bool isTileValid(int page, int x, int y, int zoom) const override;
    std::string getUniqueTileName(int page, int x, int y, int zoom) const override;
    std::unique_ptr<img::Image> loadTileImage(int page, int x, int y, int zoom) override;
    img::TilePoint worldToXY(double longitude, double latitude, int zoom) const override;
    img::WorldPosition xyToWorld(double x, double y, int zoom) const override;

    // The texture file of a tile, named after the square's south-west corner.
    static std::string textureName(int x, int y);

private:
    // Under every texture, and alone where a file is missing.
    const uint32_t backgroundColor = 0xff064273;
    // The zoom level at which a tile is 1024 pixels wide.
    const int baseZoom = 6;
    const std::string texturePath;
};

} // namespace maps

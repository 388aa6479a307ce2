// Map tiles that the user downloaded beforehand: a slippy-map folder of zoom/column/row.png in Web
// Mercator, rows counted from the north. The zoom range is that of the folder's numeric sub-folders.
#pragma once

#include "libimg/TileSource.h"

#include <climits>
#include <string>

namespace maps {

class EPSGSource : public img::TileSource {
public:
    // Throws "No zoom levels" for a folder without numeric sub-folders, "stoi" for a sub-folder
    // whose name does not begin with a number, and the listing's error for a missing folder.
    explicit EPSGSource(const std::string& directory);

    int getMinZoomLevel() const override { return minZoom; }
    int getMaxZoomLevel() const override { return maxZoom; }
    int getInitialZoomLevel() const override;
    img::TilePoint suggestInitialCenter(int page) const override;
    std::pair<int, int> getTileDimensions(int zoom) const override;
    bool supportsWorldCoords() const override { return true; }
    img::TilePoint transformZoomedPoint(int page, double x, double y, int oldZoom, int newZoom) const override;
    void cancelPendingLoads() override {}
    void resumeLoading() override {}
    int getPageCount() const override { return 1; }
    // Whether the file exists is not checked: a missing one is a failed tile.
    bool isTileValid(int page, int x, int y, int zoom) const override;
    std::string getUniqueTileName(int page, int x, int y, int zoom) const override;
    std::unique_ptr<img::Image> loadTileImage(int page, int x, int y, int zoom) override;
    img::TilePoint worldToXY(double longitude, double latitude, int zoom) const override;
    img::WorldPosition xyToWorld(double x, double y, int zoom) const override;

private:
    int minZoom = INT_MAX;
    int maxZoom = INT_MIN;
    const std::string directory;
};

} // namespace maps

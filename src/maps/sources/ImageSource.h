// The tile source of one picture in memory, shown at its natural size and in smaller steps.
#pragma once

#include "libimg/Image.h"
#include "libimg/TileSource.h"
#include "maps/Calibration.h"

#include <memory>
#include <mutex>

namespace maps {

class ImageSource : public img::TileSource {
public:
    explicit ImageSource(std::shared_ptr<img::Image> picture);

    // Ignores a picture of another size. The caller invalidates its view.
    void changeImage(std::shared_ptr<img::Image> picture);

    int getMinZoomLevel() const override;
    int getMaxZoomLevel() const override { return 0; }
    int getInitialZoomLevel() const override;
    img::TilePoint suggestInitialCenter(int page) const override;
    std::pair<int, int> getTileDimensions(int zoom) const override;
    bool supportsWorldCoords() const override { return calibration.hasCalibration(); }
    img::TilePoint transformZoomedPoint(int page, double x, double y, int oldZoom, int newZoom) const override;
    void cancelPendingLoads() override {}
    void resumeLoading() override {}
    int getPageCount() const override { return 1; }
    bool isTileValid(int page, int x, int y, int zoom) const override;
    std::string getUniqueTileName(int page, int x, int y, int zoom) const override;
    std::unique_ptr<img::Image> loadTileImage(int page, int x, int y, int zoom) override;
    img::TilePoint worldToXY(double longitude, double latitude, int zoom) const override;
    img::WorldPosition xyToWorld(double x, double y, int zoom) const override;

    // x and y are not a tile point here, but pixels of the picture scaled to the zoom level.
    void attachCalibration1(double x, double y, double latitude, double longitude, int zoom) override;
    void attachCalibration2(double x, double y, double latitude, double longitude, int zoom) override;

private:
    std::shared_ptr<const img::Image> getImage() const;

    const int width;
    const int height;

    // The GUI thread exchanges the picture while the loader thread cuts tiles from it.
    mutable std::mutex imageMutex;
    std::shared_ptr<const img::Image> image;

    // In pixels of the unscaled picture.
    Calibration calibration;
};

} // namespace maps

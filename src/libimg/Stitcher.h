// Composes the tiles around a centre point into a square working image and turns that into the
// target image. Missing tiles are drawn as placeholders until a later pass finds them. GUI thread only.
#pragma once

#include "libimg/Image.h"
#include "libimg/TileCache.h"
#include "libimg/TileSource.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace img {

class Stitcher {
public:
    using Callback = std::function<void()>;
    // Receives a tile, or its placeholder, and the position of its top-left corner in the working image.
    using TileVisitor = std::function<void(int x, int y, Image& tile)>;

    static constexpr uint32_t EMPTY_TILE_COLOR = 0x00000000;
    static constexpr uint32_t ERROR_TILE_COLOR = 0xFF800000;
    static constexpr uint32_t LOADING_TILE_COLOR = 0xFF000000;

    // The target must keep its size. Nothing is drawn before the first pass.
    Stitcher(std::shared_ptr<Image> target, std::shared_ptr<TileSource> source);

    void setCacheDirectory(const std::string& directory);

    // Runs when the tiles are in the working image, before that is turned into the target.
    void setPreRotateCallback(Callback callback);
    // Runs when the target has been drawn.
    void setRedrawCallback(Callback callback);

    TilePoint getCenter() const { return {centerX, centerY}; }
    int getPageCount() const { return tileSource->getPageCount(); }
    int getCurrentPage() const { return page; }
    int getZoomLevel() const { return zoomLevel; }
    // Whether the last pass missed a tile that is still to come.
    bool isIncomplete() const { return incomplete; }

    std::shared_ptr<Image> getPreRotatedImage() const { return preRotatedImage; }
    std::shared_ptr<Image> getTargetImage() const { return targetImage; }
    std::shared_ptr<TileSource> getTileSource() const { return tileSource; }

    // From a position in the target to the working image, leaving the rotation aside.
    void convertSourceImageToRenderedCoords(int& x, int& y) const;

    void forEachTileInView(const TileVisitor& visit);
    void updateImage();

    // The owner's periodic pass: redraws while tiles are missing, otherwise keeps those in view cached.
    void doWork();

    // Each of these redraws when it has changed the view.
    void nextPage();
    void prevPage();
    void setZoomLevel(int zoom);
    void setCenter(double x, double y);
    // In target pixels: a positive dx moves the content to the left, whatever the rotation.
    void pan(int dx, int dy);
    void rotateRight();
    void invalidateCache();

private:
    void showPage(int newPage);
    void moveCenter(TilePoint center);
    std::shared_ptr<Image> getTileOrPlaceholder(int x, int y);
    std::shared_ptr<Image> getPlaceholder(std::shared_ptr<Image>& placeholder, uint32_t color);

    const std::shared_ptr<Image> preRotatedImage;
    const std::shared_ptr<Image> targetImage;
    const std::shared_ptr<TileSource> tileSource;
    TileCache tileCache;

    std::shared_ptr<Image> emptyTile;
    std::shared_ptr<Image> errorTile;
    std::shared_ptr<Image> loadingTile;

    Callback preRotateCallback;
    Callback redrawCallback;

    int page = 0;
    int zoomLevel;
    double centerX = 0;
    double centerY = 0;
    int rotation = 0;
    bool incomplete = true;
};

} // namespace img

// A tile source whose loads a test can paint, count, fail and hold up.
#pragma once

#include "libimg/TileSource.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace test {

struct TileId {
    int page, x, y, zoom;

    bool operator==(const TileId& other) const;
};

// The picture is columns x rows tiles at zoom 0 and doubles with every level. A view starts in its middle.
struct FakeTileLayout {
    int tileSize = 64;
    int columns = 8;
    int rows = 8;
    int pages = 1;
    int maxZoom = 3;

    // When set, the picture is a map that spans these degrees, linear in both directions.
    bool worldCoords = false;
    double west = 8, east = 9, north = 48, south = 47;

    std::string copyright;
};

class FakeTileSource : public img::TileSource {
public:
    // Makes a tile on the loader thread; what it throws is thrown by the load.
    using Painter = std::function<std::unique_ptr<img::Image>(const TileId& tile)>;

    enum class Hold { CANCELLABLE, UNINTERRUPTIBLE };

    explicit FakeTileSource(FakeTileLayout layout = {});

    // What fills a tile unless a painter is set: opaque, and different from its neighbours.
    static uint32_t colorOf(const TileId& tile);

    // Each of these applies to the loads that begin afterwards.
    void setPainter(Painter newPainter);
    void paintAll(uint32_t color);
    void failAll(const std::string& message);

    // Loads then wait, like a slow download or rendering, until they are released.
    void holdLoads(Hold how = Hold::CANCELLABLE);
    void releaseLoads();

    // Every load begun so far, in order.
    std::vector<TileId> loads() const;
    int loadCount(const TileId& tile) const;

    int getMinZoomLevel() const override { return 0; }
    int getMaxZoomLevel() const override { return layout.maxZoom; }
    int getInitialZoomLevel() const override { return 0; }
    img::TilePoint suggestInitialCenter(int page) const override;
    std::pair<int, int> getTileDimensions(int zoom) const override;
    bool supportsWorldCoords() const override { return layout.worldCoords; }
    img::TilePoint transformZoomedPoint(int page, double x, double y, int oldZoom, int newZoom) const override;
    void cancelPendingLoads() override;
    void resumeLoading() override;
    int getPageCount() const override { return layout.pages; }
    bool isTileValid(int page, int x, int y, int zoom) const override;
    std::string getUniqueTileName(int page, int x, int y, int zoom) const override;
    std::unique_ptr<img::Image> loadTileImage(int page, int x, int y, int zoom) override;
    img::TilePoint worldToXY(double longitude, double latitude, int zoom) const override;
    img::WorldPosition xyToWorld(double x, double y, int zoom) const override;
    std::string getCopyrightInfo() const override { return layout.copyright; }

private:
    std::unique_ptr<img::Image> filledTile(uint32_t color) const;

    const FakeTileLayout layout;

    mutable std::mutex mutex;
    std::condition_variable changed;
    Painter painter;
    std::vector<TileId> begunLoads;
    bool held = false;
    bool cancellable = true;
    bool cancelled = false;
};

} // namespace test

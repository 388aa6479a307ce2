// Topographic map tiles of an online tile service in the slippy-map scheme, downloaded when a view
// first needs them and kept by the tile cache on disk. Three servers of the service are asked in turn.
#pragma once

#include "libimg/TileSource.h"
#include "maps/Downloader.h"
#include "platform/OnlineConfig.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace maps {

class OpenTopoSource : public img::TileSource {
public:
    // Takes the tile host ("/Maps/topoHost") and the transport rules from the configuration; a host
    // that is not "host" or "host:port" of letters, digits, dots and hyphens is refused.
    explicit OpenTopoSource(const platform::OnlineConfig& online, DownloadLimits limits = DownloadLimits());

    int getMinZoomLevel() const override { return 0; }
    int getMaxZoomLevel() const override { return 17; }
    int getInitialZoomLevel() const override { return 12; }
    img::TilePoint suggestInitialCenter(int page) const override;
    std::pair<int, int> getTileDimensions(int zoom) const override;
    bool supportsWorldCoords() const override { return true; }
    img::TilePoint transformZoomedPoint(int page, double x, double y, int oldZoom, int newZoom) const override;
    void cancelPendingLoads() override;
    void resumeLoading() override;
    int getPageCount() const override { return 1; }
    bool isTileValid(int page, int x, int y, int zoom) const override;
    std::string getUniqueTileName(int page, int x, int y, int zoom) const override;
    std::unique_ptr<img::Image> loadTileImage(int page, int x, int y, int zoom) override;
    img::TilePoint worldToXY(double longitude, double latitude, int zoom) const override;
    img::WorldPosition xyToWorld(double x, double y, int zoom) const override;
    std::string getCopyrightInfo() const override;

    // The address without its scheme. With rotate, the next server is taken, one step per call
    // (loader thread only); without, always the first, so that the text keeps no state.
    std::string getTileURL(bool rotate, int x, int y, int zoom);

private:
    std::string tileText(char server, int x, int y, int zoom) const;

    std::atomic<bool> cancelToken{false};
    uint8_t currentServer = 0;
    const std::string servers = "abc";
    const std::string tileHost;
    Downloader downloader;
};

} // namespace maps

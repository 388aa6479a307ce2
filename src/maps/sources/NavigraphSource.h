// Navigraph's high or low enroute charts as a moving map: Web Mercator tiles downloaded with the
// account's signed cookies under the current chart cycle. Tiles stay in memory only.
#pragma once

#include "libimg/TileSource.h"
#include "maps/Downloader.h"
#include "maps/EnrouteAccess.h"
#include "platform/OnlineConfig.h"

#include <atomic>
#include <memory>
#include <string>

namespace maps {

class NavigraphSource : public img::TileSource {
public:
    // Takes the tile service's base address ("/Maps/enrouteUrl", ending in "/") and copies the
    // signed cookies once. d1x picks the "d-1x/" variant of the tiles, else "n-1x/".
    NavigraphSource(std::shared_ptr<EnrouteAccess> api, const platform::OnlineConfig& online, bool d1x,
                    bool highEnroute, DownloadLimits limits = DownloadLimits());

    int getMinZoomLevel() const override { return 3; }
    int getMaxZoomLevel() const override { return 11; }
    int getInitialZoomLevel() const override { return 10; }
    img::TilePoint suggestInitialCenter(int page) const override;
    std::pair<int, int> getTileDimensions(int zoom) const override;
    bool supportsWorldCoords() const override { return true; }
    img::TilePoint transformZoomedPoint(int page, double x, double y, int oldZoom, int newZoom) const override;
    void cancelPendingLoads() override;
    void resumeLoading() override;
    int getPageCount() const override { return 1; }
    bool isTileValid(int page, int x, int y, int zoom) const override;
    // The tile's path below the cycle: the service counts its rows from the south.
    std::string getUniqueTileName(int page, int x, int y, int zoom) const override;
    std::unique_ptr<img::Image> loadTileImage(int page, int x, int y, int zoom) override;
    img::TilePoint worldToXY(double longitude, double latitude, int zoom) const override;
    img::WorldPosition xyToWorld(double x, double y, int zoom) const override;
    std::string getCopyrightInfo() const override;

private:
    const std::shared_ptr<EnrouteAccess> api;
    const bool d1x;
    const bool highEnroute;
    const std::string baseUrl;
    std::atomic<bool> cancelToken{false};
    Downloader downloader;
};

} // namespace maps

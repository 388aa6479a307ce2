/*
 * Serves enroute chart tiles by building an address from the base address, the current key and the
 * tile's name, then downloading and decoding the result. The geometry is left to the webmercator
 * functions, which count rows from the top. The cookies are taken once at construction, while the
 * key is asked for anew on each load.
 */
#include "maps/sources/NavigraphSource.h"

#include "maps/WebMercator.h"

#include <stdexcept>

namespace maps {

namespace {

constexpr int TILE_SIZE = 256;

const std::string& checkedBaseUrl(const std::string& url) {
    // The test for empty must come first, since back() on an empty string is undefined.
    if (url.empty() || url.back() != '/') {
        throw std::runtime_error("No enroute tile address ending in \"/\" configured in /Maps/enrouteUrl");
    }
    return url;
}

} // namespace

NavigraphSource::NavigraphSource(std::shared_ptr<EnrouteAccess> access, const platform::OnlineConfig& online,
                                 bool dayVariant, bool high, DownloadLimits limits)
    : api(std::move(access)), d1x(dayVariant), highEnroute(high), baseUrl(checkedBaseUrl(online.enrouteUrl)),
      downloader(online, limits) {
    // Has to precede getSignedCookies() below, which is called through this pointer.
    if (!api) {
        throw std::invalid_argument("No enroute chart access");
    }
    // The addresses are not secret, but the cookies that go with them open the account's charts.
    downloader.setHideURLs(true);
    downloader.setCookies(api->getSignedCookies());
}

img::TilePoint NavigraphSource::suggestInitialCenter(int /*page*/) const {
    return {0, 0};
}

std::pair<int, int> NavigraphSource::getTileDimensions(int /*zoom*/) const {
    return {TILE_SIZE, TILE_SIZE};
}

img::TilePoint NavigraphSource::transformZoomedPoint(int /*page*/, double x, double y, int oldZoom, int newZoom) const {
    return webmercator::transformZoomedPoint(x, y, oldZoom, newZoom);
}

void NavigraphSource::cancelPendingLoads() {
    // Only raises the flag that loadTileImage hands to the downloader. It stays raised until
    // resumeLoading.
    cancelToken = true;
}

void NavigraphSource::resumeLoading() {
    cancelToken = false;
}

bool NavigraphSource::isTileValid(int page, int x, int y, int zoom) const {
    return webmercator::isTileValid(page, x, y, zoom);
}

std::string NavigraphSource::getUniqueTileName(int page, int x, int y, int zoom) const {
    if (!isTileValid(page, x, y, zoom)) {
        throw std::runtime_error("Invalid coordinates");
    }
    // Flips the row: zoom 3 has 8 rows, so y = 2 becomes 8 - 1 - 2 = 5. With x = 4, the high day
    // chart's name is "/hd-1x/3/4/5.png".
    const int row = (1 << zoom) - 1 - y;
    return std::string(highEnroute ? "/h" : "/l") + (d1x ? "d-1x/" : "n-1x/") + std::to_string(zoom) + "/" +
           std::to_string(x) + "/" + std::to_string(row) + ".png";
}

// The tile cache clears the cancel flag (resumeLoading) under its lock before each load; clearing
// it here as well would lose a cancel that arrives in between.
std::unique_ptr<img::Image> NavigraphSource::loadTileImage(int page, int x, int y, int zoom) {
    // The key becomes a folder of the address, so it is checked before any request is made. The
    // base address ends in a slash and the tile name begins with one, so the key goes between them
    // without its own.
    const std::string key = api->getEnrouteKey();
    if (!EnrouteAccess::isValidKey(key)) {
        throw std::runtime_error("Invalid enroute key");
    }
    const std::vector<uint8_t> bytes = downloader.download(baseUrl + key + getUniqueTileName(page, x, y, zoom),
                                                           cancelToken);
    return img::decodeTile(bytes, false, getTileDimensions(zoom));
}

img::TilePoint NavigraphSource::worldToXY(double longitude, double latitude, int zoom) const {
    return webmercator::worldToXY(longitude, latitude, zoom);
}

img::WorldPosition NavigraphSource::xyToWorld(double x, double y, int zoom) const {
    return webmercator::xyToWorld(x, y, zoom);
}

std::string NavigraphSource::getCopyrightInfo() const {
    return "(c) Navigraph | Jeppesen - Not for Navigational Use";
}

} // namespace maps

#include "maps/sources/OpenTopoSource.h"

#include "maps/WebMercator.h"

#include <cctype>
#include <stdexcept>

namespace maps {

namespace {

constexpr int TILE_SIZE = 256;

bool isHostCharacter(unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-';
}

// The host becomes part of every address and the name of a folder in the disk cache, so nothing
// but a plain host name, and a port, may pass.
const std::string& checkedTileHost(const std::string& host) {
    if (host.empty()) {
        throw std::runtime_error("No tile host configured in /Maps/topoHost");
    }
    const std::string::size_type colon = host.find(':');
    const std::string name = host.substr(0, colon);
    const std::string port = colon == std::string::npos ? "" : host.substr(colon + 1);
    bool valid = !name.empty();
    for (unsigned char c : name) {
        valid = valid && isHostCharacter(c);
    }
    if (colon != std::string::npos) {
        valid = valid && !port.empty() && port.size() <= 5;
        for (unsigned char c : port) {
            valid = valid && std::isdigit(c);
        }
    }
    if (!valid) {
        throw std::runtime_error("Invalid tile host in /Maps/topoHost: expected host or host:port of letters, "
                                 "digits, dots and hyphens");
    }
    return host;
}

} // namespace

OpenTopoSource::OpenTopoSource(const platform::OnlineConfig& online, DownloadLimits limits)
    : tileHost(checkedTileHost(online.topoHost)), downloader(online, limits) {}

img::TilePoint OpenTopoSource::suggestInitialCenter(int /*page*/) const {
    return {0, 0};
}

std::pair<int, int> OpenTopoSource::getTileDimensions(int /*zoom*/) const {
    return {TILE_SIZE, TILE_SIZE};
}

img::TilePoint OpenTopoSource::transformZoomedPoint(int /*page*/, double x, double y, int oldZoom, int newZoom) const {
    return webmercator::transformZoomedPoint(x, y, oldZoom, newZoom);
}

void OpenTopoSource::cancelPendingLoads() {
    cancelToken = true;
}

void OpenTopoSource::resumeLoading() {
    cancelToken = false;
}

bool OpenTopoSource::isTileValid(int page, int x, int y, int zoom) const {
    return webmercator::isTileValid(page, x, y, zoom);
}

std::string OpenTopoSource::getUniqueTileName(int page, int x, int y, int zoom) const {
    if (!isTileValid(page, x, y, zoom)) {
        throw std::runtime_error("Invalid coordinates");
    }
    return tileText(servers.front(), x, y, zoom);
}

// The tile cache clears the cancel flag (resumeLoading) under its lock before each load; clearing
// it here as well would lose a cancel that arrives in between, and a closing view would then wait
// for a download that nobody wants.
std::unique_ptr<img::Image> OpenTopoSource::loadTileImage(int /*page*/, int x, int y, int zoom) {
    const std::vector<uint8_t> bytes = downloader.download("https://" + getTileURL(true, x, y, zoom), cancelToken);
    return img::decodeTile(bytes, true, getTileDimensions(zoom));
}

img::TilePoint OpenTopoSource::worldToXY(double longitude, double latitude, int zoom) const {
    return webmercator::worldToXY(longitude, latitude, zoom);
}

img::WorldPosition OpenTopoSource::xyToWorld(double x, double y, int zoom) const {
    return webmercator::xyToWorld(x, y, zoom);
}

std::string OpenTopoSource::getCopyrightInfo() const {
    return "Map Data (c) OpenStreetMap, SRTM - Map Style (c) OpenTopoMap (CC-BY-SA)";
}

std::string OpenTopoSource::getTileURL(bool rotate, int x, int y, int zoom) {
    if (!rotate) {
        return tileText(servers.front(), x, y, zoom);
    }
    if (++currentServer == servers.size()) {
        currentServer = 0;
    }
    return tileText(servers[currentServer], x, y, zoom);
}

std::string OpenTopoSource::tileText(char server, int x, int y, int zoom) const {
    return std::string(1, server) + "." + tileHost + "/" + std::to_string(zoom) + "/" + std::to_string(x) + "/" +
           std::to_string(y) + ".png";
}

} // namespace maps

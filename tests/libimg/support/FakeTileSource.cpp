/*
 * Serves tiles made in memory and lets a test steer the loads from another thread. One mutex
 * guards the painter, the list of begun loads and the flags for holding and cancelling, and
 * waiting loads are woken by a release or a cancellation. The geometry methods need no lock, as
 * they read only the constant layout.
 */
#include "libimg/support/FakeTileSource.h"

#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>

namespace test {

bool TileId::operator==(const TileId& other) const {
    return std::tie(page, x, y, zoom) == std::tie(other.page, other.x, other.y, other.zoom);
}

FakeTileSource::FakeTileSource(FakeTileLayout layout)
    : layout(std::move(layout)), painter([this](const TileId& tile) { return filledTile(colorOf(tile)); }) {}

// Tile x 1, y 2 of page 0 at zoom 0 gets 0xFF576E80. The mask lets large coordinates wrap round
// instead of spilling into the next channel.
uint32_t FakeTileSource::colorOf(const TileId& tile) {
    const uint32_t red = (64 + tile.x * 23) & 0xFF;
    const uint32_t green = (64 + tile.y * 23) & 0xFF;
    const uint32_t blue = (128 + tile.page * 16 + tile.zoom) & 0xFF;
    return 0xFF000000 | red << 16 | green << 8 | blue;
}

void FakeTileSource::setPainter(Painter newPainter) {
    std::lock_guard lock(mutex);
    painter = std::move(newPainter);
}

void FakeTileSource::paintAll(uint32_t color) {
    setPainter([this, color](const TileId&) { return filledTile(color); });
}

void FakeTileSource::failAll(const std::string& message) {
    // The return type is spelled out because a body that only throws would be deduced as void.
    setPainter([message](const TileId&) -> std::unique_ptr<img::Image> { throw std::runtime_error(message); });
}

void FakeTileSource::holdLoads(Hold how) {
    std::lock_guard lock(mutex);
    held = true;
    cancellable = how == Hold::CANCELLABLE;
}

void FakeTileSource::releaseLoads() {
    std::lock_guard lock(mutex);
    // Whether loads can be cancelled stays as the last holdLoads set it, even after the release.
    held = false;
    changed.notify_all();
}

std::vector<TileId> FakeTileSource::loads() const {
    std::lock_guard lock(mutex);
    return begunLoads;
}

int FakeTileSource::loadCount(const TileId& tile) const {
    std::lock_guard lock(mutex);
    return static_cast<int>(std::count(begunLoads.begin(), begunLoads.end(), tile));
}

img::TilePoint FakeTileSource::suggestInitialCenter(int) const {
    return {layout.columns / 2.0, layout.rows / 2.0};
}

std::pair<int, int> FakeTileSource::getTileDimensions(int) const {
    return {layout.tileSize, layout.tileSize};
}

img::TilePoint FakeTileSource::transformZoomedPoint(int, double x, double y, int oldZoom, int newZoom) const {
    // Each level doubles the coordinates: 3.5 at zoom 1 is 14 at zoom 3, and going from 3 to 1 it
    // is 0.875.
    return {std::ldexp(x, newZoom - oldZoom), std::ldexp(y, newZoom - oldZoom)};
}

void FakeTileSource::cancelPendingLoads() {
    std::lock_guard lock(mutex);
    cancelled = true;
    changed.notify_all();
}

void FakeTileSource::resumeLoading() {
    std::lock_guard lock(mutex);
    cancelled = false;
}

bool FakeTileSource::isTileValid(int page, int x, int y, int zoom) const {
    return page >= 0 && page < layout.pages && x >= 0 && x < (layout.columns << zoom) && y >= 0 &&
           y < (layout.rows << zoom);
}

std::string FakeTileSource::getUniqueTileName(int page, int x, int y, int zoom) const {
    return platform::formatString("fake/%d/%d/%d/%d.png", page, zoom, x, y);
}

std::unique_ptr<img::Image> FakeTileSource::loadTileImage(int page, int x, int y, int zoom) {
    const TileId tile{page, x, y, zoom};
    std::unique_lock lock(mutex);
    // Noted before the wait, so a test sees a load that is still held, and cancelled or failing
    // loads count too.
    begunLoads.push_back(tile);
    // The copy keeps a waiting load on the painter it began with, even if another is set
    // meanwhile.
    const Painter paint = painter;

    // Checked even when nothing is held: after cancelPendingLoads, new loads are refused as well
    // until resumeLoading.
    auto interrupted = [this] { return cancellable && cancelled; };
    changed.wait(lock, [&] { return !held || interrupted(); });
    if (interrupted()) {
        throw img::LoadCancelled();
    }
    // Painting without the lock lets several loads paint at once, and a painter may call methods
    // that take the mutex.
    lock.unlock();
    return paint(tile);
}

img::TilePoint FakeTileSource::worldToXY(double longitude, double latitude, int zoom) const {
    // Latitude falls as y grows. With the default layout at zoom 1, 8.5 east and 47.75 north are x
    // 8 and y 4, and xyToWorld turns them back.
    return {(longitude - layout.west) / (layout.east - layout.west) * (layout.columns << zoom),
            (layout.north - latitude) / (layout.north - layout.south) * (layout.rows << zoom)};
}

img::WorldPosition FakeTileSource::xyToWorld(double x, double y, int zoom) const {
    return {layout.west + x / (layout.columns << zoom) * (layout.east - layout.west),
            layout.north - y / (layout.rows << zoom) * (layout.north - layout.south)};
}

std::unique_ptr<img::Image> FakeTileSource::filledTile(uint32_t color) const {
    return std::make_unique<img::Image>(layout.tileSize, layout.tileSize, color);
}

} // namespace test

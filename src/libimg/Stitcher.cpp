#include "libimg/Stitcher.h"

#include <algorithm>
#include <cmath>

namespace img {

namespace {

constexpr int QUARTER_TURN = 90;
constexpr int FULL_TURN = 360;

// Both in tiles. The limit keeps the tile numbers of a walk inside an int.
constexpr double CENTER_TOLERANCE = 1e-5;
constexpr double CENTER_LIMIT = 1e9;

// How the tiles cover the working image along one axis.
struct TileAxis {
    int tileSize;
    int centerTile;
    int offsetInTile; // of the centre, in pixels
    int imageCenter;
    int reach; // tiles needed on either side of the centre's tile

    TileAxis(double center, int tileSize, int imageSize)
        : tileSize(tileSize), centerTile(static_cast<int>(center)),
          offsetInTile(static_cast<int>((center - centerTile) * tileSize)), imageCenter(imageSize / 2),
          reach(imageSize / (2 * tileSize) + 1) {
        // Counted from the wrong tile, the walk would leave a strip of the previous frame standing.
        if (offsetInTile < 0) {
            offsetInTile += tileSize;
            --centerTile;
        }
    }

    int firstTile() const { return centerTile - reach; }
    int lastTile() const { return centerTile + reach; }
    int positionOf(int tile) const { return imageCenter - offsetInTile + (tile - centerTile) * tileSize; }
    double snappedCenter() const { return centerTile + static_cast<double>(offsetInTile) / tileSize; }
};

// The square covers the target at every rotation.
std::shared_ptr<Image> createWorkingImage(const Image& target) {
    const int side = std::max(target.getWidth(), target.getHeight());
    return std::make_shared<Image>(side, side, 0);
}

} // namespace

Stitcher::Stitcher(std::shared_ptr<Image> target, std::shared_ptr<TileSource> source)
    : preRotatedImage(createWorkingImage(*target)), targetImage(std::move(target)), tileSource(std::move(source)),
      tileCache(tileSource), zoomLevel(tileSource->getInitialZoomLevel()) {
    moveCenter(tileSource->suggestInitialCenter(page));
}

void Stitcher::setCacheDirectory(const std::string& directory) {
    tileCache.setCacheDirectory(directory);
}

void Stitcher::setPreRotateCallback(Callback callback) {
    preRotateCallback = std::move(callback);
}

void Stitcher::setRedrawCallback(Callback callback) {
    redrawCallback = std::move(callback);
}

void Stitcher::convertSourceImageToRenderedCoords(int& x, int& y) const {
    x += preRotatedImage->getWidth() / 2 - targetImage->getWidth() / 2;
    y += preRotatedImage->getHeight() / 2 - targetImage->getHeight() / 2;
}

void Stitcher::forEachTileInView(const TileVisitor& visit) {
    const auto [tileWidth, tileHeight] = tileSource->getTileDimensions(zoomLevel);
    const TileAxis columns(centerX, tileWidth, preRotatedImage->getWidth());
    const TileAxis rows(centerY, tileHeight, preRotatedImage->getHeight());

    incomplete = false;
    for (int y = rows.firstTile(); y <= rows.lastTile(); ++y) {
        for (int x = columns.firstTile(); x <= columns.lastTile(); ++x) {
            visit(columns.positionOf(x), rows.positionOf(y), *getTileOrPlaceholder(x, y));
        }
    }

    // Overlays are placed from the centre, so it has to be the pixel that was drawn there.
    centerX = columns.snappedCenter();
    centerY = rows.snappedCenter();
}

void Stitcher::updateImage() {
    forEachTileInView([this](int x, int y, Image& tile) { preRotatedImage->drawImage(tile, x, y); });
    if (preRotateCallback) {
        preRotateCallback();
    }
    preRotatedImage->rotate(*targetImage, rotation);
    if (redrawCallback) {
        redrawCallback();
    }
}

void Stitcher::doWork() {
    if (incomplete) {
        updateImage();
    } else {
        forEachTileInView([](int, int, Image&) {});
    }
}

void Stitcher::nextPage() {
    if (page + 1 < getPageCount()) {
        showPage(page + 1);
    }
}

void Stitcher::prevPage() {
    if (page > 0) {
        showPage(page - 1);
    }
}

void Stitcher::setZoomLevel(int zoom) {
    if (zoom < tileSource->getMinZoomLevel() || zoom > tileSource->getMaxZoomLevel()) {
        return;
    }
    moveCenter(tileSource->transformZoomedPoint(page, centerX, centerY, zoomLevel, zoom));
    zoomLevel = zoom;
    tileCache.cancelPendingRequests();
    updateImage();
}

void Stitcher::setCenter(double x, double y) {
    if (std::abs(x - centerX) > CENTER_TOLERANCE || std::abs(y - centerY) > CENTER_TOLERANCE) {
        moveCenter({x, y});
        updateImage();
    }
}

void Stitcher::pan(int dx, int dy) {
    // Turn the movement back from the target into the working image.
    double right = dx;
    double down = dy;
    for (int angle = 0; angle < rotation; angle += QUARTER_TURN) {
        right = std::exchange(down, -right);
    }

    const auto [tileWidth, tileHeight] = tileSource->getTileDimensions(zoomLevel);
    moveCenter({centerX + right / tileWidth, centerY + down / tileHeight});
    updateImage();
}

void Stitcher::rotateRight() {
    rotation = (rotation + QUARTER_TURN) % FULL_TURN;
    updateImage();
}

void Stitcher::invalidateCache() {
    tileCache.invalidate();
    updateImage();
}

void Stitcher::showPage(int newPage) {
    page = newPage;
    tileCache.cancelPendingRequests();
    updateImage();
}

// A degenerate calibration or a pole puts world positions at infinity; the view then stays where it is.
void Stitcher::moveCenter(TilePoint center) {
    if (std::abs(center.first) <= CENTER_LIMIT && std::abs(center.second) <= CENTER_LIMIT) {
        std::tie(centerX, centerY) = center;
    }
}

std::shared_ptr<Image> Stitcher::getTileOrPlaceholder(int x, int y) {
    if (!tileSource->isTileValid(page, x, y, zoomLevel)) {
        return getPlaceholder(emptyTile, EMPTY_TILE_COLOR);
    }
    try {
        if (auto tile = tileCache.getTile(page, x, y, zoomLevel)) {
            return tile;
        }
    } catch (const std::exception&) {
        return getPlaceholder(errorTile, ERROR_TILE_COLOR);
    }
    incomplete = true;
    return getPlaceholder(loadingTile, LOADING_TILE_COLOR);
}

// Filling a large tile costs more than a whole redraw, so a placeholder lasts as long as its size fits.
std::shared_ptr<Image> Stitcher::getPlaceholder(std::shared_ptr<Image>& placeholder, uint32_t color) {
    const auto [width, height] = tileSource->getTileDimensions(zoomLevel);
    if (!placeholder || placeholder->getWidth() != width || placeholder->getHeight() != height) {
        placeholder = std::make_shared<Image>(width, height, color);
    }
    return placeholder;
}

} // namespace img

#include "libimg/TileCache.h"

#include "platform/CrashHandler.h"
#include "platform/Logger.h"
#include "platform/Platform.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace img {

namespace {

constexpr std::chrono::seconds UNUSED_TILE_LIFETIME{30};
constexpr std::chrono::seconds IDLE_WAKE_UP_PERIOD{1};

std::string sizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

bool hasSize(const Image& image, std::pair<int, int> size) {
    return image.getWidth() == size.first && image.getHeight() == size.second;
}

} // namespace

TileCache::TileCache(std::shared_ptr<TileSource> source, Clock clock)
    : tileSource(std::move(source)), now(std::move(clock)), loaderThread(&TileCache::loadLoop, this) {}

TileCache::~TileCache() {
    {
        std::lock_guard lock(cacheMutex);
        keepRunning = false;
        tileSource->cancelPendingLoads();
        cacheCondition.notify_one();
    }
    loaderThread.join();
}

// A folder that cannot be made must not cost the pilot the chart: its tiles are then rendered anew when needed.
void TileCache::setCacheDirectory(const std::string& directory) {
    std::string usable = directory;
    if (!directory.empty() && !platform::fileExists(directory)) {
        try {
            platform::mkdir(directory);
        } catch (const std::exception& e) {
            logger::warn("Tiles are kept in memory only: %s", e.what());
            usable.clear();
        }
    }
    std::lock_guard lock(cacheMutex);
    cacheDirectory = std::move(usable);
}

std::shared_ptr<Image> TileCache::getTile(int page, int x, int y, int zoom) {
    if (!tileSource->isTileValid(page, x, y, zoom)) {
        throw std::runtime_error("Invalid coordinates in getTile");
    }
    const TileSize size = tileSource->getTileDimensions(zoom);

    const TileKey tile{page, x, y, zoom};
    std::lock_guard lock(cacheMutex);
    if (isFailed(tile)) {
        throw std::runtime_error("Corrupt tile");
    }

    std::string name = tileSource->getUniqueTileName(page, x, y, zoom);
    if (auto image = getFromMemory(name)) {
        return image;
    }
    if (auto image = getFromDisk(name, size)) {
        return image;
    }
    enqueue(tile, {std::move(name), size});
    return nullptr;
}

// A tile that failed for a reason that may have passed is forgotten once the pause is over, so
// that the view asks for it again; a server that keeps failing is asked once per tile and pause.
bool TileCache::isFailed(const TileKey& tile) {
    const auto failed = errorTiles.find(tile);
    if (failed == errorTiles.end()) {
        return false;
    }
    if (failed->second.mayPass && now() - failed->second.failedAt >= RETRY_PAUSE) {
        errorTiles.erase(failed);
        return false;
    }
    return true;
}

void TileCache::cancelPendingRequests() {
    std::lock_guard lock(cacheMutex);
    dropRequests();
}

void TileCache::invalidate() {
    std::lock_guard lock(cacheMutex);
    dropRequests();
    memoryCache.clear();
    ++generation;
}

// Empty without a disk cache.
std::string TileCache::getDiskPath(const std::string& name) const {
    return cacheDirectory.empty() ? std::string() : cacheDirectory + "/" + name;
}

std::shared_ptr<Image> TileCache::getFromMemory(const std::string& name) {
    auto entry = memoryCache.find(name);
    if (entry == memoryCache.end()) {
        return nullptr;
    }
    entry->second.lastUse = now();
    return entry->second.image;
}

std::shared_ptr<Image> TileCache::getFromDisk(const std::string& name, TileSize size) {
    const std::string path = getDiskPath(name);
    try {
        if (path.empty() || !platform::fileExists(path)) {
            return nullptr;
        }
        auto image = std::make_shared<Image>();
        image->loadImageFile(path, maxTilePixels(size));
        if (!hasSize(*image, size)) {
            throw std::runtime_error(path + " is not a tile of " + sizeText(size.first, size.second) + " pixels");
        }
        enterMemoryCache(name, image);
        return image;
    } catch (const std::exception& e) {
        // The source loads the tile anew, whether or not the file can be removed. Each file names
        // its own path; what is wrong with it is the rest.
        std::string cause = e.what();
        if (const size_t at = cause.find(path); at != std::string::npos) {
            cause.erase(at, path.size());
        }
        if (isFirstOfCause(cause)) {
            logger::warn("Discarding cached tile: %s", e.what());
        } else {
            logger::verbose("Discarding cached tile: %s", e.what());
        }
        std::remove(path.c_str());
        return nullptr;
    }
}

void TileCache::enterMemoryCache(const std::string& name, std::shared_ptr<Image> image) {
    memoryCache.try_emplace(name, CachedTile{std::move(image), now()});
}

void TileCache::enqueue(const TileKey& tile, PendingTile pending) {
    pendingTiles.try_emplace(tile, std::move(pending));
    cacheCondition.notify_one();
}

void TileCache::dropRequests() {
    tileSource->cancelPendingLoads();
    errorTiles.clear();
    pendingTiles.clear();
}

bool TileCache::hasWork() const {
    return !keepRunning || !pendingTiles.empty();
}

bool TileCache::isFirstOfCause(const std::string& cause) {
    return warnedCauses.insert(cause).second;
}

void TileCache::loadLoop() {
    crash::ThreadRegistration registration;
    logger::verbose("TileCache spawned thread %d", platform::getThreadId());
    while (keepRunning) {
        if (auto job = waitForJob()) {
            loadAndCacheTile(*job);
        }
        flushCache();
    }
    logger::verbose("TileCache ending thread %d", platform::getThreadId());
}

// Gives up after a while, so that an idle cache still lets go of unused tiles.
std::optional<TileCache::LoadJob> TileCache::waitForJob() {
    std::unique_lock lock(cacheMutex);
    if (!cacheCondition.wait_for(lock, IDLE_WAKE_UP_PERIOD, [this] { return hasWork(); }) || !keepRunning) {
        return std::nullopt;
    }

    auto [tile, pending] = *pendingTiles.begin();
    pendingTiles.erase(pendingTiles.begin());
    // The view keeps asking for a tile while it loads, which queues it once more.
    if (memoryCache.count(pending.name) != 0 || errorTiles.count(tile) != 0) {
        return std::nullopt;
    }
    tileSource->resumeLoading();
    std::string diskPath = getDiskPath(pending.name);
    return LoadJob{tile, std::move(pending.name), pending.size, std::move(diskPath), generation};
}

void TileCache::loadAndCacheTile(const LoadJob& job) {
    try {
        const auto [page, x, y, zoom] = job.tile;
        std::shared_ptr<Image> image = tileSource->loadTileImage(page, x, y, zoom);
        if (!image) {
            throw std::runtime_error("No image");
        }
        // Refused before it reaches the disk, so that it is not served from there either.
        if (!hasSize(*image, job.size)) {
            throw LoadDamaged("Tile of " + sizeText(image->getWidth(), image->getHeight()) + " pixels instead of " +
                              sizeText(job.size.first, job.size.second));
        }

        // Written before the image is shared and without the lock: the view must not wait for the disk.
        if (job.diskPath.empty()) {
            image->clearEncodedData();
        } else {
            image->storeAndClearEncodedData(job.diskPath);
        }

        std::lock_guard lock(cacheMutex);
        if (job.generation == generation) {
            enterMemoryCache(job.name, std::move(image));
        }
    } catch (const LoadCancelled&) {
        // Cancelled: the view asks again if it still shows the tile.
    } catch (const LoadUnavailable& e) {
        markFailed(job, e.what(), true);
    } catch (const LoadDamaged& e) {
        markFailed(job, e.what(), false);
        std::lock_guard lock(cacheMutex);
        if (isFirstOfCause(e.what())) {
            logger::warn("Refused a damaged tile: %s", e.what());
        }
    } catch (const std::exception& e) {
        markFailed(job, e.what(), false);
    }
}

void TileCache::markFailed(const LoadJob& job, const char* reason, bool mayPass) {
    const auto [page, x, y, zoom] = job.tile;
    logger::verbose("Marking tile %d/%d/%d as error: %s", zoom, x, y, reason);

    std::lock_guard lock(cacheMutex);
    if (job.generation == generation) {
        errorTiles.insert_or_assign(job.tile, FailedTile{now(), mayPass});
    }
}

void TileCache::flushCache() {
    std::lock_guard lock(cacheMutex);
    const TimePoint expired = now() - UNUSED_TILE_LIFETIME;
    for (auto entry = memoryCache.begin(); entry != memoryCache.end();) {
        entry = entry->second.lastUse <= expired ? memoryCache.erase(entry) : std::next(entry);
    }
}

} // namespace img

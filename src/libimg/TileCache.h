// Answers a view's tile requests from memory or disk and loads the missing tiles on a thread of its own.
#pragma once

#include "libimg/Image.h"
#include "libimg/TileSource.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>

namespace img {

class TileCache {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Clock = std::function<TimePoint()>;

    // The clock measures how long a tile has gone unused.
    explicit TileCache(std::shared_ptr<TileSource> source, Clock clock = std::chrono::steady_clock::now);
    ~TileCache();

    // Turns the disk cache on, creating the directory (but not its parents) when it is missing.
    // When it cannot be made, the cache warns once and keeps its tiles in memory only.
    void setCacheDirectory(const std::string& directory);

    // How long a tile whose load failed for a reason that may pass (LoadUnavailable) is shown as
    // failed before it is asked for again.
    static constexpr std::chrono::seconds RETRY_PAUSE{30};

    // Returns an empty pointer while the tile is queued; throws for invalid and failed tiles.
    // A tile of another size than the source's is refused, from the source and from the disk.
    // Of the tiles that arrive damaged or of another size, or are so on the disk, the first of
    // each cause is warned about.
    std::shared_ptr<Image> getTile(int page, int x, int y, int zoom);

    // Forgets the queued and the failed tiles.
    void cancelPendingRequests();

    // Also forgets the tiles in memory: for when the source's picture has changed.
    void invalidate();

private:
    // Page, x, y, zoom.
    using TileKey = std::tuple<int, int, int, int>;

    struct CachedTile {
        std::shared_ptr<Image> image;
        TimePoint lastUse;
    };

    using TileSize = std::pair<int, int>;

    struct PendingTile {
        std::string name;
        TileSize size;
    };

    struct LoadJob {
        TileKey tile;
        std::string name;
        TileSize size;
        std::string diskPath;
        unsigned generation;
    };

    struct FailedTile {
        TimePoint failedAt;
        bool mayPass; // asked for again after RETRY_PAUSE
    };

    // The caller of these holds cacheMutex.
    std::string getDiskPath(const std::string& name) const;
    std::shared_ptr<Image> getFromMemory(const std::string& name);
    std::shared_ptr<Image> getFromDisk(const std::string& name, TileSize size);
    void enterMemoryCache(const std::string& name, std::shared_ptr<Image> image);
    void enqueue(const TileKey& tile, PendingTile pending);
    bool isFailed(const TileKey& tile);
    void dropRequests();
    bool hasWork() const;
    bool isFirstOfCause(const std::string& cause);

    // These run on the loader thread.
    void loadLoop();
    std::optional<LoadJob> waitForJob();
    void loadAndCacheTile(const LoadJob& job);
    void markFailed(const LoadJob& job, const char* reason, bool mayPass);
    void flushCache();

    const std::shared_ptr<TileSource> tileSource;
    const Clock now;

    std::mutex cacheMutex;
    std::condition_variable cacheCondition;
    std::string cacheDirectory;
    std::map<std::string, CachedTile> memoryCache;
    std::map<TileKey, PendingTile> pendingTiles;
    std::map<TileKey, FailedTile> errorTiles;
    // A broken server or disk spoils every tile alike.
    std::set<std::string> warnedCauses;
    // Counts invalidations, so that a load begun before one cannot bring the old picture back.
    unsigned generation = 0;

    std::atomic_bool keepRunning{true};
    std::thread loaderThread;
};

} // namespace img

/*
 * Exercises a tile cache whose loader thread fetches tiles from a fake source. getTile answers at
 * once: null while a tile is on its way, the image when it is there, or an exception when the tile
 * failed, so the tests poll it. The usual order is to hold the source, request tiles, change
 * something, release the source and drain the queue before counting loads. Time is a clock set by
 * hand, and the disk cache lies in a temporary directory that outlives a restart of the cache.
 */
#include "libimg/TileCache.h"

#include "libimg/support/FakeTileSource.h"
#include "libimg/support/Pictures.h"
#include "libimg/support/PngBuilder.h"
#include "libimg/support/Views.h"
#include "platform/Platform.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/Process.h"
#include "support/Snapshot.h"

#include <gmock/gmock.h>

using namespace std::chrono_literals;
using test::FakeTileSource;
using test::TileId;
using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

// Page 0, column 1, row 2, zoom 0. The log calls it 0/1/2 and the disk cache stores it as
// fake/0/0/1/2.png.
constexpr TileId TILE{0, 1, 2, 0};
constexpr int TILE_SIZE = 64; // the fake source's
constexpr uint32_t DAY = 0xFFFFFFFF;
constexpr uint32_t NIGHT = 0xFF999999;

class TileCacheTest : public testing::Test {
protected:
    // Gives the test a cache with empty memory, while the source with its load counts, the log,
    // the clock and the files stay. The new cache is built before the old one is destroyed, so for
    // a moment both share the source.
    void restart() {
        cache = std::make_unique<img::TileCache>(source, [this] { return img::TileCache::TimePoint(clock.load()); });
    }

    void SetUp() override { restart(); }
    // Runs before the members are destroyed. A load still held in the source could otherwise keep
    // the cache's destructor waiting for its loader.
    void TearDown() override { source->releaseLoads(); }

    std::shared_ptr<img::Image> get(const TileId& tile) { return cache->getTile(tile.page, tile.x, tile.y, tile.zoom); }

    // Asks for the tile again and again until it arrives. If the tile has failed, the exception of
    // getTile ends the wait and reaches the caller, which many tests rely on.
    std::shared_ptr<img::Image> load(const TileId& tile) {
        std::shared_ptr<img::Image> image;
        test::waitUntil([&] { return (image = get(tile)) != nullptr; });
        return image;
    }

    uint32_t loadColor(const TileId& tile) { return test::pixelAt(*load(tile), 0, 0); }

    // Never throws, so that a wait may ask it.
    bool hasFailed(const TileId& tile) {
        // Asking also requests the tile, so the first call starts the load. A tile that is still
        // loading and one that has arrived both give false.
        try {
            get(tile);
            return false;
        } catch (const std::runtime_error& e) {
            return e.what() == std::string("Corrupt tile");
        }
    }

    // Leaves the loader inside the source.
    void beginHeldLoad(const TileId& tile, FakeTileSource::Hold how = FakeTileSource::Hold::CANCELLABLE) {
        // The count is taken first and the hold set before the request; otherwise a quick loader
        // could finish the tile before the test gets to act. A rising count then shows that the
        // loader has entered the source.
        const int before = source->loadCount(tile);
        source->holdLoads(how);
        EXPECT_EQ(get(tile), nullptr);
        test::waitUntil([&] { return source->loadCount(tile) > before; });
    }

    // The last tile in loading order arrives only when everything queued so far is done.
    void drainQueue() { load({0, 63, sentinelRow++, 3}); }

    // Makes the source deliver tiles like a download, and returns the bytes that it serves.
    std::string serveDownloads(int width = TILE_SIZE, int height = TILE_SIZE) {
        const std::string png = test::pngOf(width, height, DAY);
        // The painter runs later on the loader thread, so it holds its own copy of the bytes. Each
        // image keeps its encoded data, which is what the cache can write to disk.
        source->setPainter([png](const TileId&) {
            auto image = std::make_unique<img::Image>();
            image->loadEncodedData({png.begin(), png.end()}, true);
            return image;
        });
        return png;
    }

    test::TempDir dir;
    const std::string tileDir = dir.path() + "MapTiles/";
    const std::string tileFile = "MapTiles/fake/0/0/1/2.png";

    test::LogCapture log;
    // Atomic because the cache may read the time on its loader thread while a test sets it.
    std::atomic<std::chrono::seconds> clock{0s};
    // Each drain needs a new tile, since one already in memory would be answered without waiting
    // for the queue.
    int sentinelRow = 0;
    std::shared_ptr<FakeTileSource> source = std::make_shared<FakeTileSource>();
    // Declared last and so destroyed first: its loader may still use the source, the clock and the
    // log until it ends.
    std::unique_ptr<img::TileCache> cache;
};

TEST_F(TileCacheTest, AnswersAtOnceWhileTheLoaderIsBusyAndLoadsEachTileOnceInOrder) {
    const TileId cached{0, 5, 5, 0}, first{0, 2, 7, 1}, second{0, 3, 0, 0}, third{0, 3, 1, 0};
    const auto cachedImage = load(cached);

    beginHeldLoad(TILE);
    // The requests come out of order, with one tile twice and one that is already being loaded.
    for (const TileId& tile : {third, TILE, first, second, third}) {
        EXPECT_EQ(get(tile), nullptr);
    }
    // The same pointer comes back although the loader is stuck, so tiles in memory do not wait for
    // it.
    EXPECT_EQ(get(cached), cachedImage);

    source->releaseLoads();
    // Waits on the count rather than on getTile, so that no further request disturbs the queue.
    test::waitUntil([&] { return source->loadCount(third) > 0; });
    EXPECT_EQ(loadColor(third), FakeTileSource::colorOf(third));
    // The queue goes by column and then row, not by time of request: 2/7, 3/0, 3/1. Repeated
    // requests add no load.
    EXPECT_THAT(source->loads(), ElementsAre(cached, TILE, first, second, third));
}

TEST_F(TileCacheTest, RefusesTilesOutsideThePicture) {
    // A column below zero, a row past the last one and a page that does not exist. The call itself
    // throws, without waiting for a load.
    for (const TileId& tile : {TileId{0, -1, 0, 0}, TileId{0, 0, 8, 0}, TileId{1, 0, 0, 0}}) {
        EXPECT_THAT([&] { get(tile); }, ThrowsMessage<std::runtime_error>(StrEq("Invalid coordinates in getTile")));
    }
}

TEST_F(TileCacheTest, RemembersAFailedTileUntilTheRequestsAreReset) {
    for (auto reset : {&img::TileCache::cancelPendingRequests, &img::TileCache::invalidate}) {
        restart();
        const int loadsBefore = source->loadCount(TILE);
        source->failAll("no network");
        beginHeldLoad(TILE);
        EXPECT_EQ(get(TILE), nullptr);
        // The held load has already entered the source and still fails. The new colour serves
        // loads that start later.
        source->paintAll(DAY);
        source->releaseLoads();
        drainQueue();

        EXPECT_THAT([&] { get(TILE); }, ThrowsMessage<std::runtime_error>(StrEq("Corrupt tile")));
        // The second request during the load and the one after the failure have started no other
        // load.
        EXPECT_EQ(source->loadCount(TILE), loadsBefore + 1);

        ((*cache).*reset)();
        EXPECT_EQ(loadColor(TILE), DAY);
    }
    EXPECT_EQ(log.count("v: Marking tile 0/1/2 as error: no network"), 2);
}

TEST_F(TileCacheTest, AsksAgainOncePerPauseForATileThatFailedForAReasonThatMayPass) {
    constexpr TileId REFUSED{0, 3, 3, 0};
    // Set by the test and read by the painter on the loader thread.
    std::atomic<bool> serverUp{false};
    // Two kinds of failure: an ordinary runtime_error lasts, while LoadUnavailable is tried again
    // after a pause.
    source->setPainter([&](const TileId& tile) -> std::unique_ptr<img::Image> {
        if (tile == REFUSED) {
            throw std::runtime_error("Couldn't decode image: bad zlib header");
        }
        if (tile == TILE && !serverUp) {
            throw img::LoadUnavailable("Download error - HTTP status 503");
        }
        return std::make_unique<img::Image>(TILE_SIZE, TILE_SIZE, DAY);
    });
    const auto corrupt = ThrowsMessage<std::runtime_error>(StrEq("Corrupt tile"));
    for (const TileId& tile : {TILE, REFUSED}) {
        EXPECT_THAT([&] { load(tile); }, corrupt);
    }

    // However often the view asks, a server that stays down is asked once per tile and pause.
    const struct {
        std::chrono::seconds time;
        int loads;
    } steps[] = {{29s, 1}, {30s, 2}, {45s, 2}, {59s, 2}, {60s, 3}};
    // The pause is 30 seconds and starts anew with each attempt. The load at 0 is followed by one
    // at 30; 45 and 59 fall within the next pause, and 60 brings the third.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.time.count());
        clock = step.time;
        EXPECT_THAT([&] { load(TILE); }, corrupt);
        // Lets a retry that may be under way finish, so that the count below is final.
        drainQueue();
        EXPECT_THAT([&] { get(TILE); }, corrupt);
        EXPECT_EQ(source->loadCount(TILE), step.loads);
    }

    serverUp = true;
    clock = 90s;
    // The last attempt was at 60, so 90 is due. The tile now counts as loading again; if getTile
    // still threw the old failure, load would throw here.
    EXPECT_EQ(loadColor(TILE), DAY);
    EXPECT_EQ(source->loadCount(TILE), 4);
    EXPECT_THAT([&] { get(REFUSED); }, corrupt);
    // Even after 90 seconds the undecodable tile has not been asked for again.
    EXPECT_EQ(source->loadCount(REFUSED), 1);
}

TEST_F(TileCacheTest, RefusesADownloadedTileOfAnotherSizeAndDoesNotStoreIt) {
    // One picture is smaller than a tile, the other has the right height but twice the width.
    for (const auto& [width, height] : {std::pair{7, 3}, {TILE_SIZE * 2, TILE_SIZE}}) {
        restart();
        cache->setCacheDirectory(tileDir);
        serveDownloads(width, height);
        EXPECT_THAT([&] { load(TILE); }, ThrowsMessage<std::runtime_error>(StrEq("Corrupt tile")));
        EXPECT_EQ(log.count(platform::formatString("v: Marking tile 0/1/2 as error: Tile of %d x %d pixels instead "
                                                   "of 64 x 64",
                                                   width, height)),
                  1);
        EXPECT_FALSE(platform::fileExists(dir.path() + tileFile));
    }
}

TEST_F(TileCacheTest, DeletesAStoredFileOfAnotherSizeAndLoadsTheTileAgain) {
    const std::string small = test::pngOf(7, 3, NIGHT);
    const struct {
        const char* name;
        std::string content;
        std::string reason;
    } files[] = {
        {"a small picture", small, "fake/0/0/1/2.png is not a tile of 64 x 64 pixels"},
        // Refused from its header: 16 times the pixels of a tile at most.
        {"a picture bomb", test::withClaimedSize(small, 16384, 16384),
         "image of 16384 x 16384 pixels is larger than 65536 pixels"},
    };
    int discarded = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        restart();
        const std::string path = dir.write(tileFile, file.content);
        cache->setCacheDirectory(tileDir);
        // The peak of the process does not fall again, so each round compares with the value just
        // before it. Decoding 16384 x 16384 pixels at 4 bytes would add a gigabyte, far above the
        // 64 MiB allowed.
        const size_t memoryBefore = test::peakMemory();

        EXPECT_EQ(loadColor(TILE), FakeTileSource::colorOf(TILE));
        EXPECT_LT(test::peakMemory(), memoryBefore + (size_t{64} << 20));
        // The replacement is painted, not downloaded, so it brings no encoded bytes to store in
        // its place.
        EXPECT_FALSE(platform::fileExists(path));
        // The log spans all rounds, hence the running total.
        EXPECT_EQ(log.count("w: Discarding cached tile: "), ++discarded);
        EXPECT_EQ(log.count(file.reason), 1);
    }
}

// A tile in its header, gigabytes in its image data: the tile ends with its last row, and the rest
// is neither inflated nor read.
TEST_F(TileCacheTest, ServesAStoredTileWhoseImageDataGoesOnBeyondItsLastRow) {
    const std::string content = test::inflatingPng(TILE_SIZE, TILE_SIZE, test::BOMB_INFLATED_SIZE);
    const std::string path = dir.write(tileFile, content);
    cache->setCacheDirectory(tileDir);
    const size_t memoryBefore = test::peakMemory();

    // A single call suffices, as a tile on disk is read within getTile and not by way of the
    // loader.
    const auto tile = get(TILE);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getWidth(), TILE_SIZE);
    EXPECT_EQ(test::pixelAt(*tile, TILE_SIZE - 1, TILE_SIZE - 1), 0u);
    EXPECT_LT(test::peakMemory(), memoryBefore + (size_t{64} << 20));
    // The file is accepted as it is, neither deleted nor rewritten.
    EXPECT_EQ(test::readFile(path), content);
    EXPECT_EQ(source->loadCount(TILE), 0);
    EXPECT_EQ(log.count("w: "), 0);
}

// A broken server spoils every tile alike: the log says why once per cause, as for a tile that
// cannot be fetched, and not per tile.
TEST_F(TileCacheTest, WarnsOncePerCauseOfTheDamagedTilesThatArrive) {
    const std::string tile = test::pngOf(TILE_SIZE, TILE_SIZE, DAY);
    const std::vector<std::string> arrivals = {"<html>captive portal</html>", tile.substr(0, tile.size() / 2),
                                               test::pngOf(7, 3, DAY)};
    source->setPainter([arrivals](const TileId& id) {
        // Columns 0 to 5 take the three damaged contents in turn, so each cause occurs twice.
        const std::string& bytes = arrivals[static_cast<size_t>(id.x) % arrivals.size()];
        return img::decodeTile({bytes.begin(), bytes.end()}, true, {TILE_SIZE, TILE_SIZE});
    });
    cache->setCacheDirectory(tileDir);
    for (int x = 0; x < 6; ++x) {
        test::waitUntil([&] { return hasFailed({0, x, 0, 0}); });
    }

    EXPECT_EQ(log.count("v: Marking tile 0/"), 6);
    // The web page and the truncated picture share this prefix but differ in the reason after it,
    // which makes them two causes.
    EXPECT_EQ(log.count("w: Refused a damaged tile: Couldn't decode image: "), 2);
    EXPECT_EQ(log.count("w: Refused a damaged tile: Tile of 7 x 3 pixels instead of 64 x 64"), 1);
    EXPECT_EQ(log.count("w: "), 3);
    // No folder for the source either: the cache makes none for tiles that it refuses.
    EXPECT_FALSE(platform::fileExists(tileDir + "fake"));
}

// Each file names a tile of its own; what is wrong with them is the same.
TEST_F(TileCacheTest, WarnsOncePerCauseOfTheDamagedFilesInItsDiskCache) {
    const std::string files[] = {"<html>captive portal</html>", test::pngOf(7, 3, NIGHT)};
    std::vector<std::string> paths;
    for (int x = 0; x < 6; ++x) {
        // Even columns hold the web page, odd ones the small picture.
        paths.push_back(dir.write(platform::formatString("MapTiles/fake/0/0/%d/0.png", x), files[x % 2]));
    }
    cache->setCacheDirectory(tileDir);
    for (int x = 0; x < 6; ++x) {
        const TileId tile{0, x, 0, 0};
        EXPECT_EQ(loadColor(tile), FakeTileSource::colorOf(tile));
        EXPECT_FALSE(platform::fileExists(paths[x]));
    }

    // The first of each cause, as the cache names the file.
    EXPECT_EQ(log.count("Discarding cached tile: "), 6);
    // The double slash arises because the directory already ends with one and the cache adds its
    // own.
    EXPECT_EQ(log.count("w: Discarding cached tile: Couldn't load image " + tileDir + "/fake/0/0/0/0.png: "), 1);
    EXPECT_EQ(log.count("w: Discarding cached tile: " + tileDir + "/fake/0/0/1/0.png is not a tile of 64 x 64 pixels"),
              1);
    EXPECT_EQ(log.count("w: "), 2);
}

TEST_F(TileCacheTest, DeletesAStoredFileInAFormatOfNoTileServerAndLoadsTheTileAgain) {
    int discarded = 0;
    for (const auto& picture : test::hostilePictures()) {
        SCOPED_TRACE(picture.name);
        restart();
        const std::string path = dir.write(tileFile, picture.bytes);
        cache->setCacheDirectory(tileDir);

        EXPECT_EQ(loadColor(TILE), FakeTileSource::colorOf(TILE));
        EXPECT_FALSE(platform::fileExists(path));
        EXPECT_EQ(log.count("w: Discarding cached tile: "), ++discarded);
        EXPECT_EQ(log.count("fake/0/0/1/2.png: Unsupported picture format"), discarded);
    }
}

TEST_F(TileCacheTest, TreatsAMissingImageAsAFailure) {
    // A null image must become a failure. To the caller of getTile null means still loading, so
    // load would go on waiting.
    source->setPainter([](const TileId&) { return nullptr; });
    EXPECT_THAT([&] { load(TILE); }, ThrowsMessage<std::runtime_error>(StrEq("Corrupt tile")));
}

// A number too large for std::stoi or an index past the end is a fault of the tile, not a cancel.
TEST_F(TileCacheTest, TreatsAnOutOfRangeErrorOfTheSourceAsAFailureNotAsACancel) {
    // out_of_range is a logic_error and not a runtime_error, so the loader has to handle it as
    // well.
    source->setPainter([](const TileId&) -> std::unique_ptr<img::Image> { throw std::out_of_range("stoi"); });
    EXPECT_THAT([&] { load(TILE); }, ThrowsMessage<std::runtime_error>(StrEq("Corrupt tile")));
    EXPECT_EQ(source->loadCount(TILE), 1);
    EXPECT_EQ(log.count("v: Marking tile 0/1/2 as error: stoi"), 1);
}

TEST_F(TileCacheTest, CancellingStopsTheLoadAndEmptiesTheQueueButKeepsLoadedTiles) {
    const TileId cached{0, 0, 0, 0}, queued{0, 4, 4, 0};
    const auto cachedImage = load(cached);
    beginHeldLoad(TILE);
    get(queued);

    cache->cancelPendingRequests();
    // Ends the hold as well, without which the loads that follow would be held too.
    source->releaseLoads();
    drainQueue();

    // Means something only after the drain: a tile left in the queue would have been loaded by
    // then.
    EXPECT_EQ(source->loadCount(queued), 0);
    EXPECT_EQ(get(cached), cachedImage);
    // A cancelled tile carries no failure mark, so it can be requested again at once.
    EXPECT_EQ(loadColor(TILE), FakeTileSource::colorOf(TILE));
    EXPECT_EQ(source->loadCount(TILE), 2);
    EXPECT_EQ(log.count("Marking tile"), 0);
}

TEST_F(TileCacheTest, InvalidatingDropsLoadedTilesAndTheOneBeingRendered) {
    const TileId cached{0, 0, 0, 0};
    source->paintAll(DAY);
    load(cached);
    // This load ignores the cancel and still delivers its old picture after the invalidation. The
    // cache has to throw that picture away.
    beginHeldLoad(TILE, FakeTileSource::Hold::UNINTERRUPTIBLE);

    // Painted before the invalidation, so that any load started after it already gets the new
    // colour.
    source->paintAll(NIGHT);
    cache->invalidate();
    source->releaseLoads();

    EXPECT_EQ(loadColor(cached), NIGHT);
    EXPECT_EQ(loadColor(TILE), NIGHT);
}

TEST_F(TileCacheTest, AnIdleLoaderDropsTilesUnusedForThirtySeconds) {
    const TileId inView{0, 0, 0, 0};
    // Weak pointers leave the cache as the only owner, so their expiry shows the moment it drops a
    // tile.
    const std::weak_ptr<img::Image> kept = load(inView);
    const std::weak_ptr<img::Image> unused = load(TILE);

    clock = 29s;
    // Gives the loader occasions to clean up at 29 seconds, one second too early for either tile.
    drainQueue();
    drainQueue();
    EXPECT_FALSE(unused.expired());
    get(inView);

    clock = 30s;
    // Watches the pointer and does not ask for the tile, which would count as a use. The other
    // tile was last used at 29 and stays.
    test::waitUntil([&] { return unused.expired(); });
    EXPECT_EQ(get(TILE), nullptr);
    EXPECT_FALSE(kept.expired());
}

TEST_F(TileCacheTest, ServesADownloadedTileFromDiskAfterARestart) {
    const std::string png = serveDownloads();
    cache->setCacheDirectory(tileDir);
    load(TILE);

    restart();
    // The stored file holds the downloaded bytes themselves, not a picture encoded anew.
    EXPECT_EQ(test::readFile(dir.path() + tileFile), png);
    cache->setCacheDirectory(tileDir);
    const auto image = get(TILE);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(test::pixelAt(*image, 0, 0), DAY);
    // The second answer is the same image, so the file is not read again.
    EXPECT_EQ(get(TILE), image);
    EXPECT_EQ(source->loadCount(TILE), 1);
}

TEST_F(TileCacheTest, DropsTheDownloadedBytesWithoutADiskCache) {
    serveDownloads();
    // This call writes the encoded bytes if the image still has them. No file appears because the
    // cache has already let them go.
    load(TILE)->storeAndClearEncodedData(dir.path() + "kept.png");
    EXPECT_FALSE(platform::fileExists(dir.path() + "kept.png"));
}

TEST_F(TileCacheTest, DeletesADamagedFileAndLoadsTheTileAgain) {
    const std::string path = dir.write(tileFile, "\x89PNG cut short");
    cache->setCacheDirectory(tileDir);

    EXPECT_EQ(loadColor(TILE), FakeTileSource::colorOf(TILE));
    EXPECT_FALSE(platform::fileExists(path));
}

TEST_F(TileCacheTest, KeepsATileInMemoryWhenItsFileCannotBeWritten) {
    serveDownloads();
    // A plain file takes the place of the source's folder, so storing the tile must fail although
    // the cache directory itself is usable.
    dir.write("MapTiles/fake", "a file where the folder should be");
    cache->setCacheDirectory(tileDir);

    EXPECT_EQ(loadColor(TILE), DAY);
}

TEST_F(TileCacheTest, KeepsTilesInMemoryWhenItsDirectoryCannotBeMade) {
    serveDownloads();
    // A plain file in the way stops even a user who may write everywhere.
    dir.write("plain", "a file where the folder should be");
    int warnings = 0;
    // The first path lacks its parent, so two levels would have to be made; the second names a
    // plain file.
    for (const std::string& unusable : {tileDir + "deeper/", dir.path() + "plain/"}) {
        restart();
        EXPECT_NO_THROW(cache->setCacheDirectory(unusable));
        EXPECT_EQ(loadColor(TILE), DAY);
        EXPECT_EQ(log.count("w: Tiles are kept in memory only: "), ++warnings) << unusable;
    }
    // The failed attempt has not left the parent directory behind.
    EXPECT_FALSE(platform::fileExists(tileDir));
    EXPECT_EQ(test::readFile(dir.path() + "plain"), "a file where the folder should be");

    // Only the last level is made.
    cache->setCacheDirectory(tileDir);
    EXPECT_TRUE(platform::fileExists(tileDir));
}

TEST_F(TileCacheTest, DestructionCancelsTheRunningLoadAndStartsNoOther) {
    beginHeldLoad(TILE);
    get({0, 4, 4, 0});

    // Returns without releaseLoads, since destruction cancels the held load and then waits for the
    // loader to end.
    cache.reset();
    // The queued second tile never reached the source.
    EXPECT_THAT(source->loads(), ElementsAre(TILE));
    EXPECT_EQ(log.count("TileCache ending thread"), 1);
}

} // namespace

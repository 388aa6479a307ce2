/*
 * Runs OpenTopoSource against a local HTTP server, mostly through a TileCache that loads in the
 * background and may keep tiles on disk. A typical test registers replies, asks the cache for a
 * tile and polls until it either arrives or throws; then it compares pixels, stored files, the
 * number of requests and the log. The cache returns null while a tile is on its way and throws
 * once it has failed, and the helpers of the fixture turn this into conditions to wait for. The
 * later tests cover refused data, retries by a simulated clock, cancelling and closing.
 */
#include "maps/sources/OpenTopoSource.h"

#include "libimg/TileCache.h"
#include "libimg/support/JpegBuilder.h"
#include "libimg/support/Pictures.h"
#include "libimg/support/PngBuilder.h"
#include "libimg/support/Views.h"
#include "platform/Platform.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/Process.h"
#include "support/Snapshot.h"
#include "support/TestServer.h"

#include <gmock/gmock.h>

#include <thread>

using namespace std::chrono_literals;
using maps::OpenTopoSource;
using test::HttpReply;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pair;
using testing::StartsWith;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

class OpenTopoSourceTest : public testing::Test {
protected:
    // Runs after all members are built, so the server's port is known although server and online
    // are declared further down. The source puts "a.", "b." or "c." before this host.
    OpenTopoSourceTest() { online.topoHost = server.hostAndPort("localhost"); }

    // A tile as the service sends it: a 256 x 256 PNG of one colour.
    static std::string pngTile(uint32_t color, int width = 256, int height = 256) {
        return test::pngOf(width, height, color);
    }

    // Asking is not passive: for a tile that the cache does not hold it starts the download. Only
    // the message "Corrupt tile" counts as failed; another runtime_error yields false, so a wait
    // goes on.
    static bool isFailed(img::TileCache& cache, int x, int y, int zoom) {
        try {
            cache.getTile(0, x, y, zoom);
            return false;
        } catch (const std::runtime_error& e) {
            return e.what() == std::string("Corrupt tile");
        }
    }

    // Never throws, unlike the cache once the tile has failed, so that a wait may ask it.
    static bool holdsTile(img::TileCache& cache, int x, int y, int zoom) {
        try {
            return cache.getTile(0, x, y, zoom) != nullptr;
        } catch (const std::exception&) {
            return false;
        }
    }

    // The path has the zoom first, then the column, then the row. Registering a path that already
    // has a reply lets a test change the answer midway.
    void serveTile(int zoom, int x, int y, const std::string& png) {
        server.on("GET", "/" + std::to_string(zoom) + "/" + std::to_string(x) + "/" + std::to_string(y) + ".png",
                  HttpReply::ok(png, {{"Content-Type", "image/png"}}));
    }

    // For tiles that must arrive. If the tile fails instead, getTile throws and the exception ends
    // the wait.
    static std::shared_ptr<img::Image> waitForTile(img::TileCache& cache, int x, int y, int zoom) {
        std::shared_ptr<img::Image> tile;
        test::waitUntil([&] { return (tile = cache.getTile(0, x, y, zoom)) != nullptr; });
        return tile;
    }

    test::TempDir dir;
    test::LogCapture log;
    test::TestServer server;
    platform::OnlineConfig online = test::onlineConfig();
};

TEST_F(OpenTopoSourceTest, IsAWorldMapOfSlippyTiles) {
    OpenTopoSource source(online);
    EXPECT_EQ(source.getMinZoomLevel(), 0);
    EXPECT_EQ(source.getMaxZoomLevel(), 17);
    EXPECT_EQ(source.getInitialZoomLevel(), 12);
    EXPECT_EQ(source.suggestInitialCenter(0), img::TilePoint(0, 0));
    EXPECT_EQ(source.getTileDimensions(5), std::make_pair(256, 256));
    EXPECT_EQ(source.getPageCount(), 1);
    EXPECT_TRUE(source.supportsWorldCoords());
    EXPECT_EQ(source.getCopyrightInfo(), "Map Data (c) OpenStreetMap, SRTM - Map Style (c) OpenTopoMap (CC-BY-SA)");
    EXPECT_THAT(source.worldToXY(0, 0, 12), Pair(DoubleNear(2048, 1e-9), DoubleNear(2048, 1e-9)));
    EXPECT_THAT(source.xyToWorld(0.25, 0.5, 0), Pair(DoubleNear(-90, 1e-9), DoubleNear(0, 1e-9)));
    // Two levels down divides by 4: 2048 becomes 512 and 1361 becomes 340.25, fractions included.
    EXPECT_THAT(source.transformZoomedPoint(0, 2048, 1361, 12, 10), Pair(512, 340.25));

    const std::string name = "a." + online.topoHost + "/12/2048/1361.png";
    // Asked twice because downloads rotate through three servers and the name must not. The cache
    // derives the path on disk from it, so a changing name would store the same tile several
    // times.
    EXPECT_EQ(source.getUniqueTileName(0, 2048, 1361, 12), name);
    EXPECT_EQ(source.getUniqueTileName(0, 2048, 1361, 12), name);
    EXPECT_TRUE(source.isTileValid(0, 131071, 0, 17));
    // Each of these is just outside: a second page, column 1 where zoom 0 has a single tile, a
    // negative column, and row 2^17 = 131072 at zoom 17.
    for (const auto& [page, x, y, zoom] : {std::tuple{1, 0, 0, 0}, {0, 1, 0, 0}, {0, -1, 0, 3}, {0, 0, 131072, 17}}) {
        EXPECT_FALSE(source.isTileValid(page, x, y, zoom));
        EXPECT_THAT(([&, page = page, x = x, y = y, zoom = zoom] { source.getUniqueTileName(page, x, y, zoom); }),
                    ThrowsMessage<std::runtime_error>(StrEq("Invalid coordinates")));
    }
}

TEST_F(OpenTopoSourceTest, TakesOnlyAPlainHostAndPortAsTileHost) {
    for (const std::string host : {"tile.example-maps.org", "localhost:8443", "127.0.0.1:1"}) {
        online.topoHost = host;
        EXPECT_NO_THROW(OpenTopoSource{online}) << host;
    }
    online.topoHost = "";
    EXPECT_THAT([&] { OpenTopoSource{online}; },
                ThrowsMessage<std::runtime_error>(StrEq("No tile host configured in /Maps/topoHost")));
    // The host goes into an address and, through the tile name, into a path on disk. A slash, user
    // part, query or fragment would redirect one or the other, and a port has to be a number that
    // fits.
    for (const std::string host : {"tiles.org/../..", "host:", ":8443", "host:84:43", "host:123456", "host:http",
                                   "user@host", "host name", "host?x=1", "host#x", "ĥost", "host\\x", "host\n"}) {
        online.topoHost = host;
        EXPECT_THAT([&] { OpenTopoSource{online}; },
                    ThrowsMessage<std::runtime_error>(StartsWith("Invalid tile host in /Maps/topoHost")))
            << host;
    }
}

TEST_F(OpenTopoSourceTest, AsksTheThreeServersInTurnStartingWithTheSecond) {
    const std::string png = pngTile(0xFF336699);
    // Four tiles for three servers, so that the turn comes round to the second one again.
    for (int y : {1361, 1362, 1363, 1364}) {
        serveTile(12, 2048, y, png);
    }
    OpenTopoSource source(online);
    for (int y : {1361, 1362, 1363, 1364}) {
        const auto tile = source.loadTileImage(0, 2048, y, 12);
        EXPECT_EQ(test::pixelAt(*tile, 100, 100), 0xFF336699u);
        // Asking for a name between two downloads must not use up a turn; otherwise the order
        // below would skip servers.
        source.getUniqueTileName(0, 2048, y, 12);
    }

    std::vector<std::string> asked;
    for (const test::HttpRequest& request : server.requests()) {
        // All three names reach the same test server, so only the Host header tells which one was
        // meant.
        asked.push_back(request.header("Host") + request.path);
    }
    const std::string host = online.topoHost;
    EXPECT_THAT(asked, ElementsAre("b." + host + "/12/2048/1361.png", "c." + host + "/12/2048/1362.png",
                                   "a." + host + "/12/2048/1363.png", "b." + host + "/12/2048/1364.png"));
}

TEST_F(OpenTopoSourceTest, StoresTheTilesOnDiskAndServesThemFromThereAfterARestart) {
    const std::string cacheDir = dir.path() + "MapTiles/";
    const std::string pngs[] = {pngTile(0xFF102030), pngTile(0xFF405060)};
    serveTile(12, 2148, 1434, pngs[0]);
    serveTile(12, 2149, 1434, pngs[1]);
    {
        // The block destroys the first cache before the second opens the same directory, as a
        // restart would.
        img::TileCache cache(std::make_shared<OpenTopoSource>(online));
        cache.setCacheDirectory(cacheDir);
        waitForTile(cache, 2148, 1434, 12);
        waitForTile(cache, 2149, 1434, 12);
    }
    ASSERT_EQ(server.requestCount(), 2u);
    // Both tiles lie under "a." whichever server sent them, since the folder comes from the tile's
    // name.
    const std::string folder = cacheDir + "/a." + online.topoHost + "/12/";
    EXPECT_EQ(test::readFile(folder + "2148/1434.png"), pngs[0]);
    EXPECT_EQ(test::readFile(folder + "2149/1434.png"), pngs[1]);

    img::TileCache restarted(std::make_shared<OpenTopoSource>(online));
    restarted.setCacheDirectory(cacheDir);
    // The first call already returns the tile, with no waiting, as it comes from the disk; the
    // count of requests stays at 2.
    const auto tile = restarted.getTile(0, 2149, 1434, 12);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(test::pixelAt(*tile, 0, 255), 0xFF405060u);
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(OpenTopoSourceTest, ReplacesAStoredTileThatCannotBeDecoded) {
    const std::string cacheDir = dir.path() + "MapTiles/";
    const std::string png = pngTile(0xFF708090);
    serveTile(10, 545, 361, png);
    const std::string stored = cacheDir + "/a." + online.topoHost + "/10/545/361.png";
    // The damaged file is put exactly where the cache would look for this tile, so the folders
    // have to exist first.
    platform::mkpath(platform::getDirNameFromPath(stored));
    platform::writeFileAtomically(stored, "<html>captive portal</html>");

    img::TileCache cache(std::make_shared<OpenTopoSource>(online));
    cache.setCacheDirectory(cacheDir);
    EXPECT_EQ(test::pixelAt(*waitForTile(cache, 545, 361, 10), 10, 10), 0xFF708090u);
    // The damaged copy costs one download, and the file is replaced by the bytes that arrived.
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(test::readFile(stored), png);
}

TEST_F(OpenTopoSourceTest, MarksATileThatTheServerRefusesAsFailed) {
    server.on("GET", "/12/7/7.png", HttpReply::withStatus(404, "Tile not found"));
    img::TileCache cache(std::make_shared<OpenTopoSource>(online));
    cache.setCacheDirectory(dir.path() + "MapTiles/");

    test::waitUntil([&] { return isFailed(cache, 7, 7, 12); });
    EXPECT_EQ(log.count("v: Marking tile 12/7/7 as error: Download error - HTTP status 404"), 1);
    // The wait above polls repeatedly, but a failed tile is not requested again at each call.
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(OpenTopoSourceTest, RefusesATileOfAnotherSizeAndOneFarLargerUnread) {
    const std::string small = pngTile(0xFF708090, 7, 3);
    const struct {
        const char* name;
        std::string png;
        std::string reason;
    } cases[] = {
        {"a small picture", small, "Tile of 7 x 3 pixels instead of 256 x 256"},
        {"a larger picture", pngTile(0xFF708090, 512, 256), "Tile of 512 x 256 pixels instead of 256 x 256"},
        // A few hundred bytes that claim 16384 x 16384 pixels, far more than 16 tiles.
        {"a picture bomb", test::withClaimedSize(small, 16384, 16384),
         "Couldn't decode image: image of 16384 x 16384 pixels is larger than 1048576 pixels"},
    };
    const std::string cacheDir = dir.path() + "MapTiles/";
    int x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new column for each case keeps its request, log line and stored file apart from the
        // others.
        ++x;
        serveTile(12, x, 9, c.png);
        img::TileCache cache(std::make_shared<OpenTopoSource>(online));
        cache.setCacheDirectory(cacheDir);
        // The peak only ever grows, so its rise bounds what the decoder took in between. Decoding
        // 16384 x 16384 pixels at 4 bytes each would need 1 GiB, far above the 64 MiB allowed.
        const size_t memoryBefore = test::peakMemory();
        EXPECT_EQ(cache.getTile(0, x, 9, 12), nullptr);
        // Also stops when the tile is wrongly accepted, so that the next line reports it instead
        // of the wait running on.
        test::waitUntil([&] { return isFailed(cache, x, 9, 12) || holdsTile(cache, x, 9, 12); });
        EXPECT_TRUE(isFailed(cache, x, 9, 12));
        EXPECT_LT(test::peakMemory(), memoryBefore + (size_t{64} << 20));
        EXPECT_EQ(log.count(platform::formatString("v: Marking tile 12/%d/9 as error: ", x) + c.reason), 1);
        // A refused tile must not reach the disk, or it would be met again after a restart.
        EXPECT_FALSE(platform::fileExists(cacheDir + "/a." + online.topoHost + "/12/" + std::to_string(x) + "/9.png"));
    }
}

// 2 MB whose header is a tile's, and whose image data inflates to 2 GB: the tile ends with its
// last row, and the rest is not inflated.
TEST_F(OpenTopoSourceTest, KeepsATileWhoseImageDataGoesOnBeyondItsLastRow) {
    const std::string png = test::inflatingPng(256, 256, test::BOMB_INFLATED_SIZE);
    serveTile(12, 5, 9, png);
    const std::string cacheDir = dir.path() + "MapTiles/";
    img::TileCache cache(std::make_shared<OpenTopoSource>(online));
    cache.setCacheDirectory(cacheDir);
    const size_t memoryBefore = test::peakMemory();

    test::waitUntil([&] { return holdsTile(cache, 5, 9, 12) || isFailed(cache, 5, 9, 12); });
    const auto tile = cache.getTile(0, 5, 9, 12);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getWidth(), 256);
    // The rows of this picture are transparent, so 0 is its real content.
    EXPECT_EQ(test::pixelAt(*tile, 255, 255), 0u);
    EXPECT_LT(test::peakMemory(), memoryBefore + (size_t{64} << 20));
    // The file is stored as it came, including the data after the last row that was never
    // inflated.
    EXPECT_EQ(test::readFile(cacheDir + "/a." + online.topoHost + "/12/5/9.png"), png);
}

// A server that answers with something else than tiles, such as a captive portal's page, fails
// every tile alike: the log says why once for each cause.
TEST_F(OpenTopoSourceTest, WarnsOncePerCauseOfTheDamagedTilesThatArrive) {
    // Even columns get the page and odd ones the small picture, so each cause occurs three times
    // and the two alternate. A log that only compared with the previous message would warn six
    // times.
    const std::string damaged[] = {"<html>captive portal</html>", pngTile(0xFF708090, 7, 3)};
    for (int x = 0; x < 6; ++x) {
        serveTile(12, x, 9, damaged[x % 2]);
    }
    img::TileCache cache(std::make_shared<OpenTopoSource>(online));
    cache.setCacheDirectory(dir.path() + "MapTiles/");
    for (int x = 0; x < 6; ++x) {
        test::waitUntil([&] { return isFailed(cache, x, 9, 12); });
    }

    EXPECT_EQ(server.requestCount(), 6u);
    EXPECT_EQ(log.count("v: Marking tile 12/"), 6);
    EXPECT_EQ(log.count("w: Refused a damaged tile: Couldn't decode image: "), 1);
    EXPECT_EQ(log.count("w: Refused a damaged tile: Tile of 7 x 3 pixels instead of 256 x 256"), 1);
    // Exactly one warning per cause and none besides; the six single failures appear at the lower
    // level "v: ".
    EXPECT_EQ(log.count("w: "), 2);
}

// Formats that no tile server sends are refused, among them some that crashed or hung the decoder;
// a JPEG is decoded and stored as it came.
TEST_F(OpenTopoSourceTest, RefusesATileInAFormatOfNoTileServerAndDecodesAJpeg) {
    const std::string cacheDir = dir.path() + "MapTiles/";
    const auto storedFile = [&](int x) {
        return cacheDir + "/a." + online.topoHost + "/12/" + std::to_string(x) + "/9.png";
    };
    int x = 0;
    for (const auto& picture : test::hostilePictures()) {
        SCOPED_TRACE(picture.name);
        ++x;
        serveTile(12, x, 9, picture.bytes);
        img::TileCache cache(std::make_shared<OpenTopoSource>(online));
        cache.setCacheDirectory(cacheDir);
        EXPECT_EQ(cache.getTile(0, x, 9, 12), nullptr);
        test::waitUntil([&] { return isFailed(cache, x, 9, 12); });
        EXPECT_EQ(log.count(platform::formatString("v: Marking tile 12/%d/9 as error: Couldn't decode image: "
                                                   "Unsupported picture format",
                                                   x)),
                  1);
        EXPECT_FALSE(platform::fileExists(storedFile(x)));
    }

    const std::string jpeg = test::jpegOf(256, 256, 0xFF708090);
    // Takes the column after the last refused picture, so nothing is remembered about this tile.
    serveTile(12, ++x, 9, jpeg);
    img::TileCache cache(std::make_shared<OpenTopoSource>(online));
    cache.setCacheDirectory(cacheDir);
    const auto tile = waitForTile(cache, x, 9, 12);
    // JPEG is lossy, so the colour may differ a little from the one encoded.
    EXPECT_LE(
        test::largestDifference({test::pixelAt(*tile, 0, 0), test::pixelAt(*tile, 255, 255)}, {0xFF708090, 0xFF708090}),
        2);
    // The name ends in .png whatever the format, and the bytes inside stay those of the JPEG.
    EXPECT_EQ(test::readFile(storedFile(x)), jpeg);
}

TEST_F(OpenTopoSourceTest, AsksAgainAfterAPauseForATileThatFailedWhileTheServerWasDown) {
    // The cache reads its time from here, so a pause of half a minute passes by an assignment.
    std::atomic<std::chrono::seconds> clock{0s};
    img::TileCache cache(std::make_shared<OpenTopoSource>(online),
                         [&clock] { return img::TileCache::TimePoint(clock.load()); });
    server.on("GET", "/12/7/7.png", HttpReply::withStatus(503, "Try again later"));
    EXPECT_EQ(cache.getTile(0, 7, 7, 12), nullptr);
    test::waitUntil([&] { return isFailed(cache, 7, 7, 12); });

    // Each step asks as a view does, several times a second.
    const auto askFor = [&](std::chrono::seconds time) {
        clock = time;
        for (int pass = 0; pass < 5; ++pass) {
            // Not failed means that the cache has just started another attempt. Waiting for its
            // end keeps the following passes from running into a download still under way.
            if (!isFailed(cache, 7, 7, 12)) {
                test::waitUntil([&] { return isFailed(cache, 7, 7, 12); });
            }
        }
    };
    // The pause lasts 30 seconds from a failure: at 29 nothing is sent, at 30 the second request
    // goes out. That one fails too and starts a new pause, so 59 is still too early and 60 is not.
    askFor(29s);
    EXPECT_EQ(server.requestCount(), 1u);
    askFor(30s);
    EXPECT_EQ(server.requestCount(), 2u);
    askFor(59s);
    EXPECT_EQ(server.requestCount(), 2u);

    serveTile(12, 7, 7, pngTile(0xFF008000));
    clock = 60s;
    EXPECT_EQ(test::pixelAt(*waitForTile(cache, 7, 7, 12), 0, 0), 0xFF008000u);
    EXPECT_EQ(server.requestCount(), 3u);
    // Two attempts failed and the third succeeded. The failure is noted each time, but the warning
    // that names the server comes once.
    EXPECT_EQ(log.count("v: Marking tile 12/7/7 as error: Download error - HTTP status 503"), 2);
    EXPECT_EQ(log.count("w: Couldn't download tiles from https://b.localhost:" + std::to_string(server.port()) +
                        ": Download error - HTTP status 503"),
              1);
}

TEST_F(OpenTopoSourceTest, CancelledDownloadIsAskedForAgainAndNotMarkedFailed) {
    server.on("GET", "/12/3/4.png", HttpReply::hang());
    img::TileCache cache(std::make_shared<OpenTopoSource>(online));

    EXPECT_EQ(cache.getTile(0, 3, 4, 12), nullptr);
    // The request has to have reached the server, so that the cancelling meets a running download
    // and not one still waiting in the queue.
    test::waitUntil([&] { return server.requestCount() == 1; });
    cache.cancelPendingRequests();

    // The loader is free again once the download has given up.
    serveTile(12, 3, 5, pngTile(0xFF000080));
    // A second tile arrives only if the loader has let go of the one that hangs.
    EXPECT_EQ(test::pixelAt(*waitForTile(cache, 3, 5, 12), 0, 0), 0xFF000080u);
    EXPECT_EQ(log.count("Marking tile"), 0);

    serveTile(12, 3, 4, pngTile(0xFF008000));
    // Had the cancelled tile been marked as failed, getTile would throw here instead of asking
    // again.
    EXPECT_EQ(test::pixelAt(*waitForTile(cache, 3, 4, 12), 0, 0), 0xFF008000u);
}

TEST_F(OpenTopoSourceTest, ClosingAViewDuringAStalledDownloadTakesUnderASecond) {
    // The reply keeps arriving bit by bit, so a limit on silence alone would not end it.
    server.on("GET", "/12/3/4.png", HttpReply::trickle(std::string(5000, 'x')));
    auto cache = std::make_unique<img::TileCache>(std::make_shared<OpenTopoSource>(online));
    EXPECT_EQ(cache->getTile(0, 3, 4, 12), nullptr);
    test::waitUntil([&] { return server.requestCount() == 1; });

    const auto start = std::chrono::steady_clock::now();
    // Destroying the cache has to break off the running download; waiting for the rest of the
    // reply would exceed the second.
    cache.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

} // namespace

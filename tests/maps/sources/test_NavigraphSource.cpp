/*
 * Runs NavigraphSource against a fake charts service and a fake client that hands out the enroute
 * key and the signed cookies. Key and cookies go into each tile request, the key as part of the
 * path, so the tests read the requests the server recorded as well as the pixels. Some tests load
 * directly and catch the exception, while others go through a TileCache and wait until it reports
 * the failure. The captured log is checked for what it must say and for addresses and cookies it
 * must not contain.
 */
#include "maps/sources/NavigraphSource.h"

#include "libimg/TileCache.h"
#include "libimg/support/Views.h"
#include "support/FakeChartsAPI.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/Snapshot.h"
#include "platform/Platform.h"

#include <gmock/gmock.h>

#include <mutex>

using maps::NavigraphSource;
using testing::DoubleNear;
using testing::Pair;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

// The charts client as far as the tiles need it.
class FakeAccess : public maps::EnrouteAccess {
public:
    std::string getEnrouteKey() const override {
        std::lock_guard<std::mutex> lock(mutex);
        return key;
    }
    std::map<std::string, std::string> getSignedCookies() const override {
        std::lock_guard<std::mutex> lock(mutex);
        return cookies;
    }
    void setKey(const std::string& newKey) {
        std::lock_guard<std::mutex> lock(mutex);
        key = newKey;
    }

    // Mutable so that the const getters can lock it; they return copies, which stay valid when
    // setKey changes the key afterwards.
    mutable std::mutex mutex;
    std::string key = "2401";
    std::map<std::string, std::string> cookies = {{"CloudFront-Policy", "cG9saWN5"},
                                                  {"CloudFront-Signature", "c2lnbmF0dXJl"}};
};

class NavigraphSourceTest : public testing::Test {
protected:
    // Goes through a file because writePng writes to a path. The file is overwritten by each call,
    // but the bytes returned are a copy of their own.
    std::string pngTile(uint32_t color) {
        const std::vector<uint32_t> pixels(256 * 256, color);
        const std::string path = dir.path() + "tile.png";
        test::writePng(path, pixels.data(), 256, 256);
        return test::readFile(path);
    }

    // Reads access and online when called, so a test changes those first and then makes the
    // source. The last argument picks the "hn" tiles, or "ln" when false.
    std::shared_ptr<NavigraphSource> makeSource(bool high = true) {
        return std::make_shared<NavigraphSource>(access, online, false, high);
    }

    // Asks for the tile until the cache says that it failed.
    static void waitForFailure(img::TileCache& cache, int x, int y, int zoom) {
        // getTile returns normally while the tile is still loading and throws once it is marked as
        // failed. A tile that arrives counts as not failed, so the wait suits only tiles that must
        // fail.
        test::waitUntil([&] {
            try {
                cache.getTile(0, x, y, zoom);
                return false;
            } catch (const std::exception&) {
                return true;
            }
        });
    }

    test::TempDir dir;
    test::LogCapture log;
    test::FakeChartsAPI charts;
    // charts has to be declared above this member, because addTo fills in the addresses of the
    // fake servers as the fixture is built.
    platform::OnlineConfig online = charts.addTo(test::onlineConfig());
    std::shared_ptr<FakeAccess> access = std::make_shared<FakeAccess>();
};

TEST_F(NavigraphSourceTest, IsAWorldMapOfEnrouteTiles) {
    const auto source = makeSource();
    EXPECT_EQ(source->getMinZoomLevel(), 3);
    EXPECT_EQ(source->getMaxZoomLevel(), 11);
    EXPECT_EQ(source->getInitialZoomLevel(), 10);
    EXPECT_EQ(source->suggestInitialCenter(0), img::TilePoint(0, 0));
    EXPECT_EQ(source->getTileDimensions(7), std::make_pair(256, 256));
    EXPECT_EQ(source->getPageCount(), 1);
    EXPECT_TRUE(source->supportsWorldCoords());
    EXPECT_EQ(source->getCopyrightInfo(), "(c) Navigraph | Jeppesen - Not for Navigational Use");
    // Zoom 10 has 2^10 = 1024 tiles each way, so longitude 0 on the equator lies at 512.
    EXPECT_THAT(source->worldToXY(0, 0, 10), Pair(DoubleNear(512, 1e-9), DoubleNear(512, 1e-9)));
    EXPECT_THAT(source->xyToWorld(0.25, 0.5, 0), Pair(DoubleNear(-90, 1e-9), DoubleNear(0, 1e-9)));
    EXPECT_TRUE(source->isTileValid(0, 2047, 2047, 11));
    // Page 1 does not exist, zoom 3 ends at column 2^3 - 1 = 7, negative rows are outside, and
    // zoom 10 ends at row 1023.
    for (const auto& [page, x, y, zoom] : {std::tuple{1, 0, 0, 3}, {0, 8, 0, 3}, {0, 0, -1, 3}, {0, 0, 1024, 10}}) {
        EXPECT_FALSE(source->isTileValid(page, x, y, zoom));
        // The lambda stands in its own parentheses because the preprocessor would split the macro
        // arguments at the commas in its capture list.
        EXPECT_THAT(([&, page = page, x = x, y = y, zoom = zoom] { source->getUniqueTileName(page, x, y, zoom); }),
                    ThrowsMessage<std::runtime_error>(StrEq("Invalid coordinates")));
    }
}

TEST_F(NavigraphSourceTest, NamesTheRowsFromTheSouth) {
    // Rows are counted from the north by the caller and from the south in the name: at zoom 10,
    // row 361 becomes 1023 - 361 = 662.
    EXPECT_EQ(makeSource(true)->getUniqueTileName(0, 545, 361, 10), "/hn-1x/10/545/662.png");
    EXPECT_EQ(makeSource(false)->getUniqueTileName(0, 545, 361, 10), "/ln-1x/10/545/662.png");
    EXPECT_EQ(NavigraphSource(access, online, true, true).getUniqueTileName(0, 0, 0, 3), "/hd-1x/3/0/7.png");
    const auto source = makeSource();
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(source->getUniqueTileName(0, 2, y, 3), "/hn-1x/3/2/" + std::to_string(7 - y) + ".png");
    }
}

TEST_F(NavigraphSourceTest, DownloadsTilesWithTheCookiesAndTheCurrentKeyAndNeverLogsTheAddress) {
    // The same tile in another colour under each key shows which key a download used.
    charts.addTile("2401", "/hn-1x/10/545/662.png", pngTile(0xFF112233));
    charts.addTile("2402", "/hn-1x/10/545/662.png", pngTile(0xFF445566));
    const auto source = makeSource();

    EXPECT_EQ(test::pixelAt(*source->loadTileImage(0, 545, 361, 10), 100, 100), 0xFF112233u);
    // The source exists already, so the second colour can only arrive if the key is fetched anew
    // for each download.
    access->setKey("2402");
    const auto tile = source->loadTileImage(0, 545, 361, 10);
    EXPECT_EQ(test::pixelAt(*tile, 100, 100), 0xFF445566u);
    // The tile keeps no encoded bytes, so the tile cache writes nothing to disk.
    tile->storeAndClearEncodedData(dir.path() + "stored.png");
    EXPECT_FALSE(platform::fileExists(dir.path() + "stored.png"));

    const auto requests = charts.fileServer().requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/tiles/2401/hn-1x/10/545/662.png");
    // The cookies follow in the order of the map, that is by name, each closed with a semicolon.
    EXPECT_EQ(requests[0].header("Cookie"), "CloudFront-Policy=cG9saWN5; CloudFront-Signature=c2lnbmF0dXJl;");
    EXPECT_FALSE(requests[0].hasHeader("Authorization"));
    EXPECT_EQ(log.count("v: Downloading..."), 2);
    EXPECT_EQ(log.count("/tiles/"), 0);
}

TEST_F(NavigraphSourceTest, TilesThatTheServiceRefusesFailInTheCache) {
    access->cookies = {{"CloudFront-Policy", "expired"}};
    charts.addTile("2401", "/hn-1x/10/545/662.png", pngTile(0xFF112233));
    img::TileCache cache(makeSource());
    waitForFailure(cache, 545, 361, 10);
    // Waiting asks the cache many times, yet one request goes out: the failure is remembered.
    EXPECT_EQ(charts.fileServer().requestCount(), 1u);
    EXPECT_EQ(log.count("v: Marking tile 10/545/361 as error: Download error - HTTP status 403"), 1);
    EXPECT_EQ(log.count("w: Couldn't download tiles from "), 1);
    EXPECT_EQ(log.count("CloudFront-Policy"), 0);
}

TEST_F(NavigraphSourceTest, DamagedTilesAreWarnedAboutOnceWithoutTheirAddress) {
    // The server answers successfully with a page instead of a picture, so the download works and
    // the decoding fails.
    for (const char* path : {"/hn-1x/10/545/662.png", "/hn-1x/10/546/662.png"}) {
        charts.addTile("2401", path, "<html>sign in again</html>");
    }
    img::TileCache cache(makeSource());
    for (const int x : {545, 546}) {
        waitForFailure(cache, x, 361, 10);
    }
    EXPECT_EQ(charts.fileServer().requestCount(), 2u);
    // Both tiles fail for the same cause, so the second adds no warning; the next line makes sure
    // that no other warning slipped in.
    EXPECT_EQ(log.count("w: Refused a damaged tile: Couldn't decode image: "), 1);
    EXPECT_EQ(log.count("w: "), 1);
    EXPECT_EQ(log.count("/tiles/"), 0);
    EXPECT_EQ(log.count("cG9saWN5"), 0);
}

TEST_F(NavigraphSourceTest, RefusesKeysAndCookiesThatWouldChangeTheRequest) {
    const auto source = makeSource();
    // The key becomes a segment of the path. Slashes and dots could lead elsewhere, while a
    // question mark, a hash, a space or a percent sign would change how the address is read.
    for (const char* key : {"", "..", "2401/../../1/airports", "24?01", "24 01", "24%2F01", "24#01"}) {
        access->setKey(key);
        EXPECT_THAT([&] { source->loadTileImage(0, 545, 361, 10); },
                    ThrowsMessage<std::runtime_error>(StrEq("Invalid enroute key")))
            << key;
    }
    // Letters, digits, dots, dashes and underscores may appear in a key. This one passes the check
    // and fails only because the server has no such tile, and the count of 1 shows that the
    // refused keys caused no request.
    access->setKey("AIRAC-2401_v1.2");
    EXPECT_THROW(source->loadTileImage(0, 545, 361, 10), std::runtime_error); // asked, and not found
    EXPECT_EQ(charts.fileServer().requestCount(), 1u);

    // A semicolon would end the cookie's value and start an attribute, so the constructor refuses
    // it before anything is sent.
    access->cookies = {{"CloudFront-Policy", "x; Domain=evil.org"}};
    EXPECT_THROW(makeSource(), std::invalid_argument);
    online.enrouteUrl = "https://127.0.0.1:1/tiles";
    access->cookies.clear();
    // std::invalid_argument is not a std::runtime_error, so this expectation cannot be met by the
    // refusal of a cookie.
    EXPECT_THROW(makeSource(), std::runtime_error);
}

} // namespace

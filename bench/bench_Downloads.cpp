// Map tiles from the loopback HTTPS server: 200 tiles through a view's tile cache and the
// topographic source (target: at most 1.2 times a plain libcurl loop over the same tiles; on
// loopback most of a tile's time is its PNG decoding, hence the loop with and without it), and the
// time from cancelling a stalled download to a loader thread that has let go of it.
#include "libimg/TileCache.h"
#include "maps/sources/OpenTopoSource.h"
#include "platform/Network.h"
#include "support/Files.h"
#include "support/Snapshot.h"
#include "support/TestServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <random>
#include <thread>

namespace {

constexpr int ZOOM = 12;
constexpr int COLUMNS = 20;
constexpr int ROWS = 10;
constexpr int FIRST_COLUMN = 2140;
constexpr int FIRST_ROW = 1430;

// About the size of a real topographic tile (some 40 kB): smooth shading with grain.
std::string topoLikePng(int seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> pixels(256 * 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const uint32_t grain = random() % 3;
            pixels[y * 256 + x] = 0xFF000000 | (0xC0 + grain) << 16 | (0xA0 + x / 8 + grain) << 8 | (0x80 + y / 8);
        }
    }
    test::TempDir dir;
    test::writePng(dir.path() + "tile.png", pixels.data(), 256, 256);
    return test::readFile(dir.path() + "tile.png");
}

std::string tilePath(int x, int y) {
    return "/" + std::to_string(ZOOM) + "/" + std::to_string(x) + "/" + std::to_string(y) + ".png";
}

struct Service {
    Service() {
        platform::initNetworkLibrary();
        online.topoHost = server.hostAndPort("localhost");
        for (int x = FIRST_COLUMN; x < FIRST_COLUMN + COLUMNS; ++x) {
            for (int y = FIRST_ROW; y < FIRST_ROW + ROWS; ++y) {
                const std::string png = topoLikePng(x * ROWS + y);
                tileBytes = png.size();
                server.on("GET", tilePath(x, y), test::HttpReply::ok(png));
            }
        }
        server.on("GET", tilePath(0, 0), test::HttpReply::trickle(std::string(100000, 'x')));
    }

    test::TestServer server;
    platform::OnlineConfig online = test::onlineConfig();
    std::size_t tileBytes = 0;
};

Service& service() {
    static Service instance;
    return instance;
}

void throughTileCache(benchmark::State& state) {
    Service& tiles = service();
    for (auto _ : state) {
        img::TileCache cache(std::make_shared<maps::OpenTopoSource>(tiles.online));
        for (int x = FIRST_COLUMN; x < FIRST_COLUMN + COLUMNS; ++x) {
            for (int y = FIRST_ROW; y < FIRST_ROW + ROWS; ++y) {
                cache.getTile(0, x, y, ZOOM);
            }
        }
        // The pending tiles load in column order, so the last column's last row comes last.
        while (!cache.getTile(0, FIRST_COLUMN + COLUMNS - 1, FIRST_ROW + ROWS - 1, ZOOM)) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    state.counters["tiles"] = COLUMNS * ROWS;
    state.counters["tileBytes"] = static_cast<double>(tiles.tileBytes);
}
BENCHMARK(throughTileCache)->Unit(benchmark::kMillisecond)->UseRealTime();

size_t collect(char* data, size_t size, size_t count, void* target) {
    auto& body = *static_cast<std::vector<uint8_t>*>(target);
    body.insert(body.end(), data, data + size * count);
    return size * count;
}

// One handle, as the downloader keeps one, and the same three servers in turn. With decode set,
// each tile is also decoded as the tile source does, which takes most of a tile's time on loopback.
void plainCurlLoop(benchmark::State& state) {
    const bool decode = state.range(0) != 0;
    Service& tiles = service();
    const std::string letters = "bca";
    for (auto _ : state) {
        CURL* curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CAINFO, tiles.online.caFile.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
        int request = 0;
        for (int x = FIRST_COLUMN; x < FIRST_COLUMN + COLUMNS; ++x) {
            for (int y = FIRST_ROW; y < FIRST_ROW + ROWS; ++y) {
                std::vector<uint8_t> body;
                const std::string host = std::string(1, letters[request++ % 3]) + ".localhost";
                const std::string url = "https://" + tiles.server.hostAndPort(host) + tilePath(x, y);
                curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
                curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
                if (curl_easy_perform(curl) != CURLE_OK) {
                    state.SkipWithError("transfer failed");
                }
                if (decode) {
                    img::Image image;
                    image.loadEncodedData(body, true);
                    benchmark::DoNotOptimize(image.getPixels());
                } else {
                    benchmark::DoNotOptimize(body.data());
                }
            }
        }
        curl_easy_cleanup(curl);
    }
    state.counters["tiles"] = COLUMNS * ROWS;
}
BENCHMARK(plainCurlLoop)->ArgName("decode")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Closing a view whose loader is inside a download that trickles a byte a second.
void cancelToIdleLoader(benchmark::State& state) {
    Service& tiles = service();
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t asked = tiles.server.requestCount();
        auto cache = std::make_unique<img::TileCache>(std::make_shared<maps::OpenTopoSource>(tiles.online));
        cache->getTile(0, 0, 0, ZOOM);
        while (tiles.server.requestCount() == asked) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        state.ResumeTiming();
        // Cancels the download and joins the loader thread.
        cache.reset();
    }
}
BENCHMARK(cancelToIdleLoader)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

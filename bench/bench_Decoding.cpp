// Decoding pictures from outside: a map tile and a chart image, in PNG and in JPEG, and two picture
// bombs, which are to take a few milliseconds within a few megabytes (target: under 10 ms and
// 16 MB): the tile is decoded from its rows alone, the chart refused from its header.
// "peakMiB" is the process's peak resident memory, which only grows: run one benchmark at a time
// (--benchmark_filter) to read its own.
#include "libimg/Image.h"
#include "libimg/TileSource.h"
#include "libimg/support/JpegBuilder.h"
#include "libimg/support/PngBuilder.h"
#include "support/Process.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using test::PngColor;

std::vector<uint8_t> bytesOf(const std::string& file) {
    return {file.begin(), file.end()};
}

// Like a topographic tile: areas of a few colours.
std::vector<uint8_t> tile() {
    std::vector<uint16_t> samples;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const auto shade = static_cast<uint16_t>((x / 32 + y / 32) % 4 * 60);
            samples.insert(samples.end(), {shade, static_cast<uint16_t>(200 - shade / 2), 120});
        }
    }
    return bytesOf(test::pngFile({256, 256, PngColor::RGB, 8, false}, samples));
}

// About as large as a Navigraph chart, black strokes on white in 8-bit grey.
std::vector<uint8_t> chart() {
    constexpr uint32_t WIDTH = 1700, HEIGHT = 2300;
    std::mt19937 random(1);
    std::vector<uint16_t> samples(size_t{WIDTH} * HEIGHT, 255);
    for (int stroke = 0; stroke < 3000; ++stroke) {
        const uint32_t x = random() % (WIDTH - 40), y = random() % HEIGHT;
        std::fill_n(samples.begin() + y * WIDTH + x, 40, 0);
    }
    return bytesOf(test::pngFile({WIDTH, HEIGHT, PngColor::GRAY, 8, false}, samples));
}

// A photographic tile, and a scanned chart: colour with the chroma sampled once per 2 x 2 pixels,
// as cameras and tile servers write them.
std::vector<uint8_t> jpeg(int width, int height) {
    return bytesOf(test::jpegFile({width, height, 3, false, false, 2, 2, 85}, test::jpegSamples(width, height, 3)));
}

std::vector<uint8_t> jpegTile() {
    return jpeg(256, 256);
}

std::vector<uint8_t> jpegChart() {
    return jpeg(1700, 2300);
}

// 22000 x 22000 one-bit pixels in 59 KB: 1.9 GB of 8-bit RGBA.
std::vector<uint8_t> hugeChart() {
    constexpr uint32_t SIDE = 22000;
    const uint64_t rows = uint64_t{SIDE} * (1 + SIDE / 8);
    return bytesOf(test::pngHeader({SIDE, SIDE, PngColor::GRAY, 1, false}) +
                   test::pngChunk("IDAT", test::zlibOfZeros(rows)) + test::pngEnd());
}

// 2 MB with a tile's header that inflate to 2.14 GB.
std::vector<uint8_t> inflatingTile() {
    return bytesOf(test::inflatingPng(256, 256, test::BOMB_INFLATED_SIZE));
}

// Tiles are decoded with the tile cache's limit, charts without one, as their users do.
void decode(benchmark::State& state, std::vector<uint8_t> (*make)(), bool isTile) {
    const std::vector<uint8_t> file = make();
    const size_t limit = isTile ? img::maxTilePixels({256, 256}) : SIZE_MAX;
    int refused = 0;
    for (auto _ : state) {
        img::Image image;
        try {
            image.loadEncodedData(file, isTile, limit);
        } catch (const std::exception&) {
            ++refused;
        }
        benchmark::DoNotOptimize(image.getPixels());
    }
    state.counters["fileKiB"] = static_cast<double>(file.size()) / 1024;
    state.counters["refused"] = refused > 0;
    state.counters["peakMiB"] = static_cast<double>(test::peakMemory()) / (1 << 20);
}

BENCHMARK_CAPTURE(decode, tile, tile, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, chart, chart, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, jpegTile, jpegTile, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, jpegChart, jpegChart, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, inflatingTile, inflatingTile, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, hugeChart, hugeChart, false)->Unit(benchmark::kMillisecond);

} // namespace

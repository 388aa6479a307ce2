// The map sources from files: one coordinate conversion on a GeoTIFF (target: under 5 us a call),
// GeoTIFF tiles at zoom 0 and at the lowest zoom, earth-texture tiles at zoom 6 and 7, and the
// decode of one earth texture (target: at most 3 ms for 1024 x 1024 DXT1, on one core).
#include "libimg/DDSImage.h"
#include "maps/sources/GeoTIFFSource.h"
#include "maps/sources/XPlaneSource.h"

#include "mapgen/DdsWriter.h"
#include "mapgen/TiffWriter.h"
#include "support/Files.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

// EPSG codes, and the top-left corner and pixel size in each system's units.
const mapgen::Georeferencing SYSTEMS[] = {
    {4326, 9.5, 54.0, 0.0005, 0.0005},
    {32632, 500000, 5940000, 25, 25},
    {3857, 890555.926346, 5942074.072431, 50, 50},
};

img::Image noise(int width, int height) {
    img::Image picture(width, height, 0);
    uint32_t* pixel = picture.getPixels();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            *pixel++ = 0xFF000000 | ((x / 16 * 40503u + y / 16 * 2654435761u) & 0xFFFFFF);
        }
    }
    return picture;
}

void convertGeoTiffPosition(benchmark::State& state) {
    const test::TempDir dir;
    const std::string path = dir.path() + "map.tif";
    mapgen::writeTiffWithoutPixels(path, 4096, 4096, SYSTEMS[state.range(0)]);
    const maps::GeoTIFFSource source(path);
    const bool toWorld = state.range(1) != 0;
    double x = 3.5;
    double y = 4.25;
    for (auto _ : state) {
        if (toWorld) {
            benchmark::DoNotOptimize(source.xyToWorld(x, y, 0));
        } else {
            benchmark::DoNotOptimize(source.worldToXY(10.1, 53.7, 0));
        }
        x += 1e-6;
        y += 1e-6;
    }
}
BENCHMARK(convertGeoTiffPosition)
    ->ArgNames({"system", "toWorld"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// A 4096-pixel raster: zoom 0 copies 512 x 512 pixels, the lowest zoom (-3) reduces the whole raster.
void loadGeoTiffTile(benchmark::State& state) {
    const test::TempDir dir;
    const std::string path = dir.path() + "map.tif";
    mapgen::writeTiff(path, noise(4096, 4096), SYSTEMS[1]);
    maps::GeoTIFFSource source(path);
    const int zoom = static_cast<int>(state.range(0));
    source.loadTileImage(0, 0, 0, zoom);
    for (auto _ : state) {
        benchmark::DoNotOptimize(source.loadTileImage(0, 0, 0, zoom));
    }
}
BENCHMARK(loadGeoTiffTile)->ArgName("zoom")->Arg(0)->Arg(-3)->Unit(benchmark::kMillisecond);

// The simulator's textures are 1024 pixels wide, DXT1 with a full mip chain.
void loadEarthTextureTile(benchmark::State& state) {
    const test::TempDir dir;
    std::ofstream(dir.path() + "+50+000.dds", std::ios::binary)
        << mapgen::encodeDds(noise(1024, 1024), mapgen::DxtFormat::DXT1, mapgen::fullMipChain(1024, 1024));
    maps::XPlaneSource source(dir.path());
    const int zoom = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(source.loadTileImage(0, 18, 3, zoom));
    }
}
BENCHMARK(loadEarthTextureTile)->ArgName("zoom")->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond);

// The process's CPU time counts every thread, so a decode that spreads over the cores shows here
// beside its wall time.
void decodeEarthTexture(benchmark::State& state) {
    const test::TempDir dir;
    const std::string path = dir.path() + "+50+000.dds";
    std::ofstream(path, std::ios::binary) << mapgen::encodeDds(noise(1024, 1024), mapgen::DxtFormat::DXT1, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(img::DDSImage(path, 0));
    }
}
BENCHMARK(decodeEarthTexture)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

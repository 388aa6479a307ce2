// The image operations behind every redraw of a map or chart.
#include "libimg/Image.h"
#include "libimg/TTFStamper.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace {

constexpr int VIEW = 800;
constexpr const char* FONT_DIR = "/usr/share/fonts/truetype/dejavu/";

img::Image gradient(int side) {
    img::Image image(side, side, 0);
    std::iota(image.getPixels(), image.getPixels() + side * side, 0xFF000000);
    return image;
}

template <typename Operation>
void repeat(benchmark::State& state, Operation operation) {
    for (auto _ : state) {
        operation();
        benchmark::ClobberMemory();
    }
}

void clearView(benchmark::State& state) {
    img::Image view = gradient(VIEW);
    repeat(state, [&] { view.clear(0xFF800000); });
}

void copyView(benchmark::State& state) {
    const img::Image tile = gradient(1024);
    img::Image view = gradient(VIEW);
    repeat(state, [&] { view.drawImage(tile, -100, -100); });
}

// The source's rows start this many pixels off the target's: how images on the heap lie to each other.
void copyViewShifted(benchmark::State& state) {
    const img::Image tile = gradient(1024);
    img::Image view = gradient(VIEW);
    repeat(state, [&] { view.drawImage(tile, -static_cast<int>(state.range(0)), 0); });
}

// The floor for composing a view: one memcpy of as many bytes as the view holds, between two heap blocks.
void memcpyView(benchmark::State& state) {
    const std::vector<uint32_t> from(VIEW * VIEW, 0xFF336699);
    std::vector<uint32_t> to(VIEW * VIEW);
    repeat(state, [&] { std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t)); });
}

void rotateView(benchmark::State& state) {
    const img::Image working = gradient(static_cast<int>(state.range(0)));
    img::Image view = gradient(working.getWidth());
    repeat(state, [&] { working.rotate(view, static_cast<int>(state.range(1))); });
}

// Includes refilling the image, which is a small part of the time.
void scaleImage(benchmark::State& state) {
    const auto side = static_cast<int>(state.range(1));
    repeat(state, [&] { gradient(static_cast<int>(state.range(0))).scale(side, side); });
}

void stampAttribution(benchmark::State& state) {
    img::TTFStamper::setFontDirectory(FONT_DIR);
    img::TTFStamper stamper("DejaVuSansMono.ttf");
    stamper.setSize(16);
    stamper.setText("Map data (c) the contributors of a topographic map");
    img::Image view = gradient(VIEW);
    repeat(state, [&] { stamper.applyStamp(view, 0); });
}

// The most labels a map shows at once, in alternating sizes.
void draw200Labels(benchmark::State& state) {
    img::Image view = gradient(VIEW);
    repeat(state, [&] {
        for (int i = 0; i < 200; i++) {
            view.drawText("ED" + std::to_string(100 + i), 12 + i % 2 * 2, 40 + i % 10 * 75, i / 10 * 38, 0xFF107090,
                          0x80FFFFFF, img::ALIGN_CENTER);
        }
    });
}

BENCHMARK(clearView)->Unit(benchmark::kMicrosecond);
BENCHMARK(memcpyView)->Unit(benchmark::kMicrosecond);
BENCHMARK(copyView)->Unit(benchmark::kMicrosecond);
BENCHMARK(copyViewShifted)->Arg(0)->Arg(1)->Arg(4)->Arg(8)->Arg(15)->Unit(benchmark::kMicrosecond);
BENCHMARK(rotateView)->ArgsProduct({{VIEW, 1024}, {0, 90, 180, 270}})->Unit(benchmark::kMicrosecond);
BENCHMARK(scaleImage)->Args({1024, 256})->Args({128, 256})->Args({197, 53})->Unit(benchmark::kMicrosecond);
BENCHMARK(stampAttribution)->Unit(benchmark::kMicrosecond);
BENCHMARK(draw200Labels)->Unit(benchmark::kMicrosecond);

} // namespace

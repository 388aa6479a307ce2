// Composing a view from cached tiles (target: under 2 ms), rendering a page as tiles
// (target: at most 1.3 times what MuPDF takes for the page in one piece), and closing a view while
// a heavy page renders (target: its loader is idle in under 100 ms).
#include "libimg/Rasterizer.h"
#include "libimg/Stitcher.h"
#include "libimg/support/FakeTileSource.h"
#include "libimg/support/PdfBuilder.h"
#include "libimg/support/Views.h"
#include "maps/sources/PDFSource.h"

#include <benchmark/benchmark.h>
#include <mupdf/fitz.h>

#include <chrono>
#include <random>
#include <thread>

namespace {

void composeView(benchmark::State& state) {
    test::FakeTileLayout layout;
    layout.tileSize = state.range(0);
    img::Stitcher view(std::make_shared<img::Image>(800, 800, 0), std::make_shared<test::FakeTileSource>(layout));
    for (int angle = 0; angle < state.range(1); angle += 90) {
        view.rotateRight();
    }
    view.pan(37, 11);
    test::finishLoading(view);

    for (auto _ : state) {
        view.updateImage();
    }
}
BENCHMARK(composeView)
    ->ArgNames({"tile", "rotation"})
    ->ArgsProduct({{256, 1024}, {0, 90}})
    ->Unit(benchmark::kMillisecond);

// About as busy as an approach chart: 500 labels and 3000 strokes to a letter page.
std::vector<uint8_t> chartPage(const benchmark::State& state) {
    const int width = state.range(0), height = state.range(1);
    std::mt19937 random(1);
    auto upTo = [&](int limit) { return std::uniform_real_distribution<>(0, limit)(random); };

    test::PdfBuilder pdf;
    pdf.page(width, height);
    for (int label = 0; label < width * height / 1000; ++label) {
        pdf.text(upTo(width), upTo(height), 6 + label % 4, "KLO 114.85 D" + std::to_string(label % 100));
        for (int stroke = 0; stroke < 3; ++stroke) {
            pdf.box(upTo(width), upTo(height), upTo(60), 0.7, random());
            pdf.box(upTo(width), upTo(height), 0.7, upTo(60), random());
        }
    }
    return pdf.bytes();
}

void pageSizes(benchmark::internal::Benchmark* benchmark) {
    // Letter is one tile, A1 six.
    benchmark->ArgNames({"width", "height"})->Args({612, 792})->Args({1684, 2384})->Unit(benchmark::kMillisecond);
}

// Both renderings parse the page anew each time.
void renderAsTiles(benchmark::State& state) {
    img::Rasterizer rasterizer(chartPage(state));
    for (auto _ : state) {
        rasterizer.freeCurrentPage();
        for (int x = 0; x * rasterizer.getTileSize() < rasterizer.getPageWidth(0, 0); ++x) {
            for (int y = 0; y * rasterizer.getTileSize() < rasterizer.getPageHeight(0, 0); ++y) {
                benchmark::DoNotOptimize(rasterizer.loadTile(0, x, y, 0, false));
            }
        }
    }
}
BENCHMARK(renderAsTiles)->Apply(pageSizes);

// Outside fz_try, an error of the library ends the program.
void renderInOnePiece(benchmark::State& state) {
    const std::vector<uint8_t> pdf = chartPage(state);
    fz_context* fitz = fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED);
    fz_register_document_handlers(fitz);
    fz_stream* stream = fz_open_memory(fitz, pdf.data(), pdf.size());
    fz_document* document = fz_open_document_with_stream(fitz, "application/pdf", stream);

    for (auto _ : state) {
        fz_drop_pixmap(fitz, fz_new_pixmap_from_page_number(fitz, document, 0, fz_identity, fz_device_bgr(fitz), 1));
    }

    fz_drop_document(fitz, document);
    fz_drop_stream(fitz, stream);
    fz_drop_context(fitz);
}
BENCHMARK(renderInOnePiece)->Apply(pageSizes);

// A page of 400,000 strokes keeps MuPDF busy for minutes. Closing the view destroys its tile cache, which
// returns once the loader thread has been joined.
void closeViewWhileRendering(benchmark::State& state) {
    const std::vector<uint8_t> heavy = test::PdfBuilder().page(612, 792).strokes(400'000).bytes();
    const auto target = std::make_shared<img::Image>(800, 800, 0);
    for (auto _ : state) {
        // Parsed anew, so that each close meets the same stage of the work.
        auto view = std::make_unique<img::Stitcher>(target, std::make_shared<maps::PDFSource>(heavy));
        view->doWork();
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));

        const auto closing = std::chrono::steady_clock::now();
        view.reset();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - closing).count());
    }
}
// The first figure falls into the parse of the page, the second into its drawing.
BENCHMARK(closeViewWhileRendering)
    ->ArgName("afterMs")
    ->Arg(50)
    ->Arg(1500)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

/*
 * Builds small PDF files in memory, opens them with the Rasterizer and checks page sizes, tile
 * pixels, log lines and errors. A document is opened and checked in the constructor; loadTile then
 * parses the wanted page, keeps it for the following tiles and draws one 1024 x 1024 tile. The log
 * lines serve as the probe for work that leaves no trace in the pixels, such as a repeated parse.
 * In the abort test they also tell the main thread how far the loading thread has come.
 */
#include "libimg/Rasterizer.h"

#include "libimg/support/PdfBuilder.h"
#include "libimg/support/Views.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/Process.h"
#include "support/Snapshot.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <thread>

using img::Rasterizer;
using test::PdfBuilder;
using test::pixelAt;
using testing::StartsWith;
using testing::ThrowsMessage;

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;
// White paper as it appears in night mode.
constexpr uint32_t GREY = 0xFF999999;
constexpr uint32_t RED = 0xFFFF0000;
constexpr uint32_t BLUE = 0xFF0000FF;

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // If the text to replace is absent, find returns npos and replace throws, so a test cannot go
    // on with unchanged input by mistake.
    return text.replace(text.find(from), from.size(), to);
}

// One white pixel under a header that claims 23000 x 23000.
std::string oversizedPng(const test::TempDir& dir) {
    test::writePng(dir.path() + "pixel.png", &WHITE, 1, 1);
    // The lengths are given because the zero bytes would otherwise end the strings early. 0x59D8
    // is 23000.
    return replaced(test::readFile(dir.path() + "pixel.png"), {"IHDR\0\0\0\1\0\0\0\1", 12},
                    {"IHDR\0\0\x59\xD8\0\0\x59\xD8", 12});
}

long countOpenFiles() {
    // The iterator's own descriptor is counted too, which does no harm as long as two such counts
    // are compared.
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
}

TEST(RasterizerTest, MeasuresEveryPageAtEveryZoom) {
    const Rasterizer rasterizer(PdfBuilder().page(612, 792).page(841.89, 595.28).bytes());
    EXPECT_EQ(rasterizer.getPageCount(), 2);

    // Two zoom steps double the size, so one step multiplies it by the square root of 2. The page
    // size is cut to whole units before scaling: 841.89 becomes 841, and 841 * 1.41421 = 1189.3
    // gives 1189, whereas the uncut width would give 1190.
    const struct {
        int page, zoom, width, height;
    } cases[] = {{0, 0, 612, 792}, {0, 2, 1224, 1584}, {0, -1, 432, 560},    {0, -10, 19, 24},
                 {1, 0, 841, 595}, {1, 1, 1189, 841},  {1, 10, 26912, 19040}};
    for (const auto& c : cases) {
        EXPECT_EQ(rasterizer.getPageWidth(c.page, c.zoom), c.width);
        EXPECT_EQ(rasterizer.getPageHeight(c.page, c.zoom), c.height);
    }
    EXPECT_THROW(rasterizer.getPageWidth(2, 0), std::out_of_range);
    EXPECT_THROW(rasterizer.getPageHeight(-1, 0), std::out_of_range);
}

TEST(RasterizerTest, RendersPaperAndContentUpToThePageEdge) {
    // At zoom 2 the red box lies across the corner of four tiles; the blue one hangs over the page's edges.
    Rasterizer rasterizer(PdfBuilder().page(612, 792).box(500, 500, 50, 50, RED).box(600, 780, 100, 100, BLUE).bytes());

    // Colour 0 stands for the area beyond the page, which stays transparent, even for content that
    // hangs over the edge or a tile wholly outside. Zoom 2 doubles the red box to 1000 up to 1100,
    // across the border at 1024. Zoom 10 scales by 32, so the last pixel is (612 * 32 - 1, 792 *
    // 32 - 1). Night mode changes the paper but not the red box.
    const struct {
        int zoom;
        bool night;
        int x, y;
        uint32_t color;
    } cases[] = {
        {0, false, 0, 0, WHITE},       {0, false, 499, 500, WHITE}, {0, false, 500, 500, RED},
        {0, false, 611, 791, BLUE},    {0, false, 612, 791, 0},     {0, false, 611, 792, 0},
        {0, false, 1024, 0, 0},        {0, true, 499, 500, GREY},   {0, true, 500, 500, RED},
        {0, true, 612, 0, 0},          {-1, false, 431, 0, WHITE},  {-1, false, 432, 0, 0},
        {2, false, 1023, 1023, RED},   {2, false, 1024, 1023, RED}, {2, false, 1099, 1099, RED},
        {2, false, 1100, 1099, WHITE}, {2, false, 1224, 1583, 0},   {10, false, 19583, 25343, BLUE},
    };
    for (const auto& c : cases) {
        const auto tile = rasterizer.loadTile(0, c.x / 1024, c.y / 1024, c.zoom, c.night);
        ASSERT_EQ(std::pair(tile->getWidth(), tile->getHeight()), std::pair(1024, 1024));
        EXPECT_EQ(pixelAt(*tile, c.x % 1024, c.y % 1024), c.color) << c.x << ", " << c.y << " at zoom " << c.zoom;
    }
}

TEST(RasterizerTest, LetteringRunsOnAcrossATileBorder) {
    const std::string title = "ILS or LOC RWY 28 WWWW";
    // The two titles are 900 pixels apart. The first lies within tile 0, while the second runs
    // across the border at 1024, so any break in the lettering shows up as a difference between
    // them.
    Rasterizer rasterizer(PdfBuilder().page(1400, 40).text(10, 30, 24, title).text(910, 30, 24, title).bytes());
    const auto left = rasterizer.loadTile(0, 0, 0, 0, false);
    img::Image page(1400, 40, 0);
    page.drawImage(*left, 0, 0);
    page.drawImage(*rasterizer.loadTile(0, 1, 0, 0, false), 1024, 0);

    int inked = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 400; ++x) {
            ASSERT_EQ(pixelAt(page, x + 900, y), pixelAt(page, x, y)) << x << ", " << y;
            inked += pixelAt(page, x, y) != WHITE;
        }
    }
    // Two blank areas would be equal as well, so enough inked pixels must have been seen.
    EXPECT_GT(inked, 500);
}

TEST(RasterizerTest, ParsesAPageOnceForConsecutiveTiles) {
    test::LogCapture log;
    Rasterizer rasterizer(PdfBuilder().page(50, 50).box(0, 0, 9, 9, RED).page(2000, 50).box(0, 0, 9, 9, BLUE).bytes());

    // Page 1 is 2000 wide and so has two tiles; both must come from a single parse.
    rasterizer.loadTile(1, 1, 0, 0, false);
    EXPECT_EQ(pixelAt(*rasterizer.loadTile(1, 0, 0, 0, false), 0, 0), BLUE);
    EXPECT_EQ(pixelAt(*rasterizer.loadTile(0, 0, 0, 0, false), 0, 0), RED);
    EXPECT_EQ(log.count("Page 1 rasterized"), 1);
    EXPECT_EQ(log.count("Page 0 rasterized"), 1);
    EXPECT_THAT(log.lines(), testing::Contains(testing::MatchesRegex("i: Loading document in thread [0-9]+")));

    // Once the page is freed, the same tile needs a second parse.
    rasterizer.freeCurrentPage();
    EXPECT_EQ(pixelAt(*rasterizer.loadTile(0, 0, 0, 0, false), 0, 0), RED);
    EXPECT_EQ(log.count("Page 0 rasterized"), 2);
}

TEST(RasterizerTest, StaysUsableAfterAPageFails) {
    Rasterizer rasterizer(PdfBuilder().page(50, 50).bytes());
    // The document has only page 0. The failed parse must not be kept as the current page.
    EXPECT_THAT([&] { rasterizer.loadTile(1, 0, 0, 0, false); },
                ThrowsMessage<std::runtime_error>(StartsWith("Cannot parse page: ")));
    EXPECT_EQ(pixelAt(*rasterizer.loadTile(0, 0, 0, 0, false), 0, 0), WHITE);
}

TEST(RasterizerTest, AnAbortEndsTheParseOrDrawingUnderWay) {
    const std::vector<uint8_t> heavy =
        PdfBuilder().page(612, 792).strokes(test::HEAVY_PAGE_STROKES).page(50, 50).bytes();
    // The first line is logged as parsing starts, the second when it has ended and drawing
    // follows, so the abort falls once into either stage. The many strokes make both last long
    // enough to be interrupted.
    for (const char* stage : {"Loading page 0", "Page 0 rasterized"}) {
        SCOPED_TRACE(stage);
        test::LogCapture log;
        Rasterizer rasterizer(heavy);
        std::thread loader([&] {
            EXPECT_THAT([&] { rasterizer.loadTile(0, 0, 0, -1, false); },
                        ThrowsMessage<std::out_of_range>(testing::StrEq("Cancelled")));
        });
        // The result is only asserted after the join: leaving the test earlier would destroy a
        // running std::thread, which ends the program.
        const bool reached = test::eventually([&] { return log.count(stage) == 1; });
        rasterizer.abortRendering();
        loader.join();
        ASSERT_TRUE(reached);
        EXPECT_EQ(log.count("v: Rendering of page 0 aborted"), 1);

        // Aborted until resumed, whichever page comes next.
        EXPECT_THROW(rasterizer.loadTile(1, 0, 0, 0, false), std::out_of_range);
        rasterizer.resumeRendering();
        EXPECT_EQ(pixelAt(*rasterizer.loadTile(1, 0, 0, 0, false), 0, 0), WHITE);
    }
}

TEST(RasterizerTest, LogsTheLibrarysWarningsUnderTheDocumentsName) {
    test::LogCapture log;
    test::TempDir dir;
    const std::string whole = PdfBuilder().page(300, 300).box(0, 0, 300, 300, RED).str();
    // Cut off inside the cross-reference table, as by an interrupted download.
    const std::string cut = whole.substr(0, whole.find("xref") + 10);
    const std::string path = dir.write("cut short.pdf", cut);

    Rasterizer fromFile(path);
    // A document without a path has its warnings logged under a general name instead.
    Rasterizer fromMemory(std::vector<uint8_t>(cut.begin(), cut.end()));
    EXPECT_GE(log.count("w: MuPDF: " + path + ": "), 1);
    EXPECT_GE(log.count("w: MuPDF: a document in memory: "), 1);
    EXPECT_EQ(pixelAt(*fromFile.loadTile(0, 0, 0, 0, false), 0, 0), RED);
}

TEST(RasterizerTest, RefusesDamagedDocumentsAndLeavesNothingOpen) {
    test::TempDir dir;
    const std::string good = PdfBuilder().page(50, 50).str();
    // Filler entries of 32 bytes that make the document claim to be protected by a password.
    const std::string key = "(" + std::string(32, 'k') + ")";
    const std::string encryption = "/Encrypt << /Filter /Standard /V 1 /R 2 /P -1 /O " + key + " /U " + key + " >>";

    const struct {
        std::string name, content, message;
    } cases[] = {
        {"text.pdf", "not a document", "Cannot open document: "},
        {"empty.pdf", "", "Cannot open document: "},
        {"locked.pdf", replaced(good, "/Root", encryption + " /Root"), "Cannot open document: password required"},
        {"no pages.pdf", PdfBuilder().str(), "Couldn't load page"},
        {"lost page.pdf", replaced(good, "/Count 1", "/Count 2"), "Couldn't load page"},
        {"huge.pdf", PdfBuilder().page(50, 50).page(50, 1e9).str(), "Page too large: "},
        {"text.png", "not a picture", "Cannot open document: "},
        {"huge.png", oversizedPng(dir), "Image too large: 23000 x 23000"},
    };
    // Counted after the cases are built, since making the oversized picture opens files as well.
    const long openBefore = countOpenFiles();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto refusal = ThrowsMessage<std::runtime_error>(StartsWith(c.message));
        // The constructor throws, so no destructor of the Rasterizer runs; whatever it had opened
        // by then must be released on the way out.
        EXPECT_THAT([&] { Rasterizer(dir.write(c.name, c.content)); }, refusal);
        if (std::filesystem::path(c.name).extension() == ".pdf") {
            // Only PDF content is also tried from memory.
            EXPECT_THAT([&] { Rasterizer(std::vector<uint8_t>(c.content.begin(), c.content.end())); }, refusal);
        }
    }
    EXPECT_THAT([&] { Rasterizer(dir.path() + "missing.pdf"); },
                ThrowsMessage<std::runtime_error>(StartsWith("Cannot open document: ")));
    EXPECT_EQ(countOpenFiles(), openBefore);
}

} // namespace

/*
 * Checks page geometry, drawing, aborted renders and stored calibration against a three-page PDF
 * that the fixture builds and writes to a temporary directory for each test. Points passed to the
 * source are in units of 1024-pixel tiles at a given zoom, and two zoom levels double the page, so
 * one level scales by about 1.414. Drawing tests lay an img::Stitcher over the source and wait for
 * loading before they read target. Calibration is kept beside the PDF, under its path with .json
 * added, and is read back when the file is opened again.
 */
#include "maps/sources/PDFSource.h"

#include "libimg/Stitcher.h"
#include "libimg/support/PdfBuilder.h"
#include "libimg/support/Views.h"
#include "platform/Platform.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/Process.h"
#include "support/Snapshot.h"

#include <gmock/gmock.h>

#include <filesystem>

using maps::PDFSource;
using test::pixelAt;
using testing::DoubleNear;
using testing::Pair;

namespace {

constexpr uint32_t RED = 0xFFFF0000;
constexpr double TILE = 1024;

class PDFSourceTest : public testing::Test {
protected:
    // Takes the points at a quarter and at three quarters of the first page, at different zoom levels.
    static void calibrate(PDFSource& source) {
        // Page 0 is 612 by 792 at zoom 0, so this is a quarter of it. Zoom 2 doubles it to 1224 by
        // 1584, where 918 and 1188 are three quarters.
        source.attachCalibration1(153 / TILE, 198 / TILE, 47.5, 8.5, 0);
        source.attachCalibration2(918 / TILE, 1188 / TILE, 47.0, 9.0, 2);
    }

    // Members are initialised in this order: path needs dir and document, and calibrationPath
    // needs path.
    test::TempDir dir;
    test::LogCapture log;
    // The box is centred on page 0 (206 + 100 = 306, 296 + 100 = 396), so the middle stays red
    // under rotation. Page 1 is just one pixel taller than a tile, which calls for a second row.
    const test::PdfBuilder document = test::PdfBuilder()
                                          .page(612, 792)
                                          .box(206, 296, 200, 200, RED)
                                          .text(40, 180, 40, "ILS RWY 14")
                                          .page(2048, 1025)
                                          .page(20, 20);
    const std::string path = dir.write("Zürich.PDF", document.str());
    const std::string calibrationPath = path + ".json";
    std::shared_ptr<img::Image> target = std::make_shared<img::Image>(800, 440, 0);
};

TEST_F(PDFSourceTest, OffersTheTilesThatCoverEachPage) {
    const PDFSource source(path);
    // At zoom 2 page 0 covers two by two tiles. Column 1 << 22 would start at pixel 2^32, which
    // wraps to 0 in 32-bit arithmetic and could pass for column 0.
    const struct {
        int page, x, y, zoom;
        bool valid;
    } cases[] = {
        {0, 0, 0, 0, true},   {0, 1, 0, 0, false},  {0, 1, 1, 2, true},   {0, 2, 1, 2, false},
        {1, 1, 1, 0, true},   {1, 2, 0, 0, false},  {2, 0, 0, 0, true},   {3, 0, 0, 0, false},
        {-1, 0, 0, 0, false}, {0, -1, 0, 0, false}, {0, 0, -1, 0, false}, {0, 1 << 22, 0, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(source.isTileValid(c.page, c.x, c.y, c.zoom), c.valid) << c.page << ": " << c.x << ", " << c.y;
    }
    EXPECT_EQ(source.getPageCount(), 3);
    EXPECT_EQ(source.getUniqueTileName(3, 0, 2, -1), "-1/0/2/3");
    // This is the middle at zoom -1: 612 / 1.414 and 792 / 1.414 give 432 by 560 whole pixels, and
    // half of that is 216 by 280.
    EXPECT_EQ(source.suggestInitialCenter(0), img::TilePoint(216 / TILE, 280 / TILE));
}

TEST_F(PDFSourceTest, ZoomsBackFromAPageThatHasShrunkToNothing) {
    // At zoom -10 the page is 20 / 32 = 0.625 pixels wide. The result fits a page counted as one
    // pixel wide: 0.5 / 1 * 20 = 10, where plain scaling by 32 would give 16.
    EXPECT_THAT(PDFSource(path).transformZoomedPoint(2, 0.5 / TILE, 0, -10, 0), Pair(10 / TILE, 0));
}

TEST_F(PDFSourceTest, ShowsPdfAndImageFilesAtEveryZoomAndRotation) {
    img::Image picture(816, 1056, 0xFFFFFFFF);
    picture.fillRectangle(275, 395, 541, 661, RED);
    const std::string picturePath = dir.path() + "chart.png";
    test::writePng(picturePath, picture.getPixels(), picture.getWidth(), picture.getHeight());

    for (const std::string& file : {path, picturePath}) {
        auto source = std::make_shared<PDFSource>(file);
        for (int zoom = source->getMinZoomLevel(); zoom <= source->getMaxZoomLevel(); ++zoom) {
            // The views share one target, so each has to overwrite what the previous zoom or file
            // left there.
            img::Stitcher view(target, source);
            view.setZoomLevel(zoom);
            test::finishLoading(view);
            for (int turn = 0; turn < 4; ++turn) {
                view.rotateRight();
                SCOPED_TRACE(platform::formatString("%s at zoom %d, turn %d", file.c_str(), zoom, turn));
                // The second spot lies 208 pixels above the centre. The box reaches 200 pixels
                // from the centre at zoom 2 and about 283 at zoom 3. The paper reaches at least
                // 216 at zoom -1, but at most 198 at zoom -2, whichever way it is turned.
                EXPECT_EQ(pixelAt(*target, 400, 220), RED);
                // As the page shrinks, a fixed spot of the screen leaves the box and then the paper.
                EXPECT_EQ(pixelAt(*target, 400, 12), zoom > 2 ? RED : zoom > -2 ? 0xFFFFFFFF : 0);
            }
        }
    }
}

TEST_F(PDFSourceTest, NightPaperShowsOnceTheViewIsInvalidated) {
    auto source = std::make_shared<PDFSource>(document.bytes());
    img::Stitcher view(target, source);
    test::finishLoading(view);

    source->setNightMode(true);
    // Redrawing alone reuses the tiles rendered before the switch, so the paper stays white until
    // the cache is invalidated.
    view.updateImage();
    EXPECT_EQ(pixelAt(*target, 250, 220), 0xFFFFFFFF);

    view.invalidateCache();
    test::finishLoading(view);
    EXPECT_EQ(pixelAt(*target, 250, 220), 0xFF999999);
    EXPECT_EQ(pixelAt(*target, 400, 220), RED);
    test::saveSnapshot("pdf_night", target->getPixels(), target->getWidth(), target->getHeight());
}

TEST_F(PDFSourceTest, ChangingZoomOrClosingTheViewAbortsAHeavyRender) {
    const std::string heavy =
        dir.write("heavy.pdf", test::PdfBuilder().page(612, 792).strokes(test::HEAVY_PAGE_STROKES).str());
    for (const bool zoomFirst : {false, true}) {
        SCOPED_TRACE(zoomFirst);
        // Declared before the view so that it outlives it and records what closing logs; a new one
        // per pass starts the counts at zero.
        test::LogCapture viewLog;
        auto view = std::make_unique<img::Stitcher>(target, std::make_shared<PDFSource>(heavy));
        view->doWork();
        // Without this wait the view could close before a render had begun, leaving nothing to
        // abort.
        ASSERT_TRUE(test::eventually([&] { return viewLog.count("Loading page 0 in thread") == 1; }));

        if (zoomFirst) {
            view->setZoomLevel(view->getZoomLevel() - 1);
            EXPECT_TRUE(test::eventually([&] { return viewLog.count("v: Rendering of page 0 aborted") == 1; }));
        }
        view.reset();
        // Read without waiting, so reset() must not return before the render and its thread have
        // ended. After a zoom change a second render may be aborted too, hence "at least".
        EXPECT_GE(viewLog.count("v: Rendering of page 0 aborted"), 1);
        EXPECT_EQ(viewLog.count("Marking tile"), 0);
        EXPECT_EQ(viewLog.count("TileCache ending thread"), 1);
    }
}

TEST_F(PDFSourceTest, IsCalibratedAgainWhenReopened) {
    PDFSource source(path);
    EXPECT_FALSE(source.supportsWorldCoords());
    calibrate(source);
    EXPECT_THAT(test::readFile(calibrationPath), testing::HasSubstr("\"x1\": 0.25,\n    \"x2\": 0.75,"));

    PDFSource reopened(path);
    for (const PDFSource* calibrated : {&source, &reopened}) {
        ASSERT_TRUE(calibrated->supportsWorldCoords());
        // At zoom -2 the page is 306 by 396, so this is its middle. Longitude is the plain mean,
        // but latitude lies slightly above 47.25 because rows follow the Mercator projection.
        EXPECT_THAT(calibrated->xyToWorld(153 / TILE, 198 / TILE, -2), Pair(8.75, DoubleNear(47.25059, 1e-5)));
        EXPECT_THAT(calibrated->worldToXY(8.5, 47.5, 4), Pair(612 / TILE, DoubleNear(792 / TILE, 1e-9)));
    }
    // Opening without a calibration file is silent, whereas a damaged file is logged.
    EXPECT_EQ(log.count("calibration"), 0);
}

TEST_F(PDFSourceTest, OpensUncalibratedBesideADamagedFile) {
    platform::writeFileAtomically(calibrationPath, "{\"calibration\": {");
    EXPECT_FALSE(PDFSource(path).supportsWorldCoords());
    EXPECT_EQ(log.count("i: No calibration: "), 1);
}

TEST_F(PDFSourceTest, WritesNoFileForARefusedPoint) {
    PDFSource source(path);
    source.attachCalibration1(0.1, 0.1, 47.5, 8.5, 0);
    EXPECT_THROW(source.attachCalibration2(0.2, 0.2, 47.5, 8.5, 0), std::runtime_error);
    EXPECT_FALSE(platform::fileExists(calibrationPath));
}

TEST_F(PDFSourceTest, AnUnusablePairNeverReplacesAWorkingCalibrationFile) {
    PDFSource source(path);
    auto attachPointsInOneColumn = [&] {
        source.attachCalibration1(0.1, 0.1, 50, 8, 0);
        source.attachCalibration2(0.1, 0.2, 49, 8, 0);
    };
    attachPointsInOneColumn();
    // With no earlier calibration even an unusable pair is written, so the file's existence
    // doesn't prove that the source is calibrated.
    EXPECT_TRUE(platform::fileExists(calibrationPath));
    EXPECT_FALSE(PDFSource(path).supportsWorldCoords());

    calibrate(source);
    const std::string working = test::readFile(calibrationPath);
    attachPointsInOneColumn();
    EXPECT_EQ(test::readFile(calibrationPath), working);
}

TEST_F(PDFSourceTest, StaysCalibratedWhenTheFileCannotBeWritten) {
    // A directory in the file's place makes the write fail. A single warning for two attached
    // points shows that the first one alone triggers no write.
    platform::mkdir(calibrationPath);
    PDFSource source(path);
    calibrate(source);
    EXPECT_TRUE(source.supportsWorldCoords());
    EXPECT_EQ(log.count("w: Couldn't store calibration: "), 1);
}

TEST_F(PDFSourceTest, ADocumentInMemoryHasNoCalibrationFile) {
    const auto workingDirectory = std::filesystem::current_path();
    const test::TempDir empty;
    // A file written under a relative path would turn up in this empty directory.
    std::filesystem::current_path(empty.path());
    PDFSource source(document.bytes());
    calibrate(source);
    std::filesystem::current_path(workingDirectory);

    EXPECT_TRUE(source.supportsWorldCoords());
    EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
    EXPECT_EQ(log.count("calibration"), 0);
}

} // namespace

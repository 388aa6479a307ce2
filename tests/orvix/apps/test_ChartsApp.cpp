/*
 * Drives the Charts app through the tablet's GUI as a user would: the tests lay files into the
 * charts folder, start the tablet, open documents from the list and click, drag or turn the wheel.
 * Documents have one colour per page, so the colour found in the frame tells which page is shown,
 * and the size of its box tells the zoom and the rotation. Captions, log lines and the number of
 * threads show what a picture can't. Files have to be written before startCharts(), which opens
 * the list, and open() works only after it.
 */
#include "libimg/support/PdfBuilder.h"
#include "orvix/support/Documents.h"
#include "orvix/support/TabletTest.h"
#include "platform/Platform.h"
#include "support/Process.h"
#include "support/Snapshot.h"

#include <filesystem>

using test::Area;
using test::BLUE;
using test::GREEN;
using test::HasSize;
using test::RED;
using testing::ElementsAre;

namespace {

const char* const UP = "Up one directory";

// Linux lists one entry per thread here. Tests compare two counts with each other, so the absolute
// number doesn't matter.
size_t threadCount() {
    return platform::readDirectory("/proc/self/task").size();
}

class ChartsAppTest : public test::TabletTest {
protected:
    // Makes one page per colour. The name may hold a subfolder, as in "gone/b.pdf".
    void writeChart(const std::string& name, std::initializer_list<uint32_t> pageColors = {RED}) {
        dir.write("charts/" + name, test::documentWithPages(pageColors));
    }

    // Leaves the app at its file list. The icons go in before the start, and their folder later
    // shows up beside charts in the listing of the parent.
    void startCharts() {
        installIcons();
        start();
        gui->click("Charts");
    }

    // From any tab; the name is the last match, below that of an open tab.
    void open(const std::string& name) {
        gui->click("Files");
        // The name has to be on screen, as back() needs at least one match.
        gui->click(gui->findAll(name).back().center());
    }

    // Waits for the tile that holds the box.
    Area box(uint32_t color = RED) { return test::waitForBox(*gui, color); }
};

} // namespace

TEST_F(ChartsAppTest, BrowsesFoldersAndDocuments) {
    // Covers the filter and the order at once: the case of an extension doesn't matter,
    // "b.pdf.json" counts by its last extension, and folders come before files whatever their
    // names.
    for (const char* file : {"b.pdf", "A.PDF", "notes.txt", "b.pdf.json", "zz/map.jpeg", "Alpha/x"}) {
        dir.write(std::string("charts/") + file, "");
    }
    startCharts();
    EXPECT_THAT(textsFrom(UP), ElementsAre(UP, "Alpha", "zz", "A.PDF", "b.pdf"));
    gui->snapshot("charts-files");
    gui->click("zz");
    EXPECT_THAT(textsFrom(UP), ElementsAre(UP, "map.jpeg"));
    gui->click(UP);
    // The first click led from zz back to charts; this one leaves charts for its parent.
    gui->click(UP);
    EXPECT_THAT(textsFrom(UP), ElementsAre(UP, "charts", "icons"));
}

TEST_F(ChartsAppTest, ScrollsTheListByWheelAndArrows) {
    // Thirty rows are more than the list can show. Names of two digits sort as text in the same
    // order as their numbers.
    for (int i = 10; i < 40; ++i) {
        dir.write("charts/" + std::to_string(i) + ".pdf", "");
    }
    startCharts();
    // This row is the fifth file: far enough down to stay findable after a wheel step and an arrow
    // step.
    auto rowY = [&] { return gui->find("14.pdf").y; };
    const int atTop = rowY();
    gui->wheel(-1, {400, 300});
    const int afterWheel = rowY();
    EXPECT_LT(afterWheel, atTop);
    gui->click(Symbol::DOWN);
    const int afterArrow = rowY();
    EXPECT_LT(afterArrow, afterWheel);
    gui->click(Symbol::UP);
    EXPECT_GT(rowY(), afterArrow);
    gui->wheel(1, {400, 300});
    // One step down was taken, so a second step up has to stop at the top and not run past it.
    gui->wheel(1, {400, 300});
    EXPECT_EQ(rowY(), atTop);
}

TEST_F(ChartsAppTest, ZoomsByButtonsWheelAndHostCommands) {
    writeChart("a.pdf");
    startCharts();
    open("a.pdf");
    EXPECT_THAT(box(), HasSize(85, 28));
    gui->snapshot("charts-document");

    // Each pair is a way in and the way back out. Every round ends at the size it began with, so
    // the next pair starts from 85 x 28 again; one step in multiplies the size by about 1.41.
    const std::pair<std::function<void()>, std::function<void()>> inAndOut[] = {
        {[&] { gui->click(Symbol::PLUS); }, [&] { gui->click(Symbol::MINUS); }},
        {[&] {
             gui->wheel(1, {400, 300});
         },
         [&] {
             gui->wheel(-1, {400, 300});
         }},
        {[&] { env->invoke("Orvix/zoom_in"); }, [&] { env->invoke("Orvix/zoom_out"); }},
        {[&] { env->invoke("Orvix/wheel_up"); }, [&] { env->invoke("Orvix/wheel_down"); }},
    };
    for (const auto& [zoomIn, zoomOut] : inAndOut) {
        zoomIn();
        EXPECT_THAT(box(), HasSize(120, 40));
        zoomOut();
        EXPECT_THAT(box(), HasSize(85, 28));
    }
}

TEST_F(ChartsAppTest, TurnsPagesWithinTheDocument) {
    writeChart("a.pdf", {RED, GREEN, BLUE});
    startCharts();
    open("a.pdf");
    // The first step goes left on page 1 and the fourth goes right on page 3: both have to stay
    // where they are. The colour proves that the page changed along with its caption.
    const struct {
        Symbol button;
        const char* caption;
        uint32_t color;
    } steps[] = {
        {Symbol::LEFT, "Page 1 / 3", RED},   {Symbol::RIGHT, "Page 2 / 3", GREEN}, {Symbol::RIGHT, "Page 3 / 3", BLUE},
        {Symbol::RIGHT, "Page 3 / 3", BLUE}, {Symbol::LEFT, "Page 2 / 3", GREEN},
    };
    for (const auto& step : steps) {
        gui->click(step.button);
        EXPECT_TRUE(gui->shows(step.caption));
        EXPECT_THAT(box(step.color), HasSize(85, 28));
    }
}

TEST_F(ChartsAppTest, TheChartFollowsADragAtEveryRotation) {
    writeChart("a.pdf");
    startCharts();
    open("a.pdf");
    // Each round ends with a quarter turn, so width and height swap in rounds 1 and 3. The drag is
    // measured in screen directions, 30 right and 15 up, and must not turn with the page.
    for (int quarter = 0; quarter < 4; ++quarter) {
        SCOPED_TRACE(quarter);
        // Measured anew each round, since the last drag and turn have moved the box.
        const Area before = box();
        EXPECT_THAT(before, quarter % 2 == 0 ? HasSize(85, 28) : HasSize(28, 85));
        gui->drag({300, 300}, {330, 285});
        const Area after = box();
        EXPECT_NEAR(after.x - before.x, 30, 1);
        EXPECT_NEAR(after.y - before.y, -15, 1);
        gui->click(Symbol::LOOP);
    }
}

TEST_F(ChartsAppTest, OpensImages) {
    const std::vector<uint32_t> pixels(200 * 100, GREEN);
    test::writePng(dir.path() + "charts/scan.png", pixels.data(), 200, 100);
    startCharts();
    open("scan.png");
    const Area picture = box(GREEN);
    // The picture is 200 x 100. An error of one pixel in the height counts twice here, hence the
    // wider tolerance.
    EXPECT_NEAR(picture.width, 2 * picture.height, 4);
    EXPECT_TRUE(gui->shows("Page 1 / 1"));
}

TEST_F(ChartsAppTest, OpensEachFileOnceUnderAShortTitle) {
    // A name of up to 12 bytes is shown whole; a longer one keeps at most 9 bytes and gets three
    // dots. In the last name the ü takes bytes 9 and 10 in UTF-8, so the cut falls before it,
    // after 8 bytes, and doesn't split the character.
    const std::pair<const char*, const char*> cases[] = {
        {"approach-chart-long.pdf", "approach-..."},
        {"12-bytes.pdf", "12-bytes.pdf"},
        {"Anflug Lübeck.pdf", "Anflug L..."},
    };
    for (const auto& [name, title] : cases) {
        writeChart(name);
    }
    startCharts();
    // The second round opens files that already have a tab. A title found twice would mean a
    // second tab for the same file.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [name, title] : cases) {
            open(name);
            EXPECT_TRUE(gui->shows("Page 1 / 1"));
            EXPECT_EQ(gui->findAll(title).size(), 1u) << title;
        }
    }
}

TEST_F(ChartsAppTest, ClosingATabActivatesItsNeighbourAndEndsItsLoader) {
    // The number of pages differs from file to file, so the caption "Page 1 / n" tells which tab
    // is active.
    writeChart("1.pdf", {RED});
    writeChart("2.pdf", {GREEN, GREEN});
    writeChart("3.pdf", {BLUE, BLUE, BLUE});
    writeChart("4.pdf", {RED, RED, RED, RED});
    startCharts();
    // Taken before a document is open, so the loaders of the four tabs come on top of it.
    const size_t threadsBefore = threadCount();
    for (const char* name : {"1.pdf", "2.pdf", "3.pdf", "4.pdf"}) {
        open(name);
    }
    // The tabs have to survive a visit to the home screen.
    gui->click(Symbol::HOME);
    gui->click("Charts");

    gui->click("2.pdf");
    // Closing 2 activates 3 on its right, then 4. Closing 4, the rightmost, falls back to 1 on its
    // left, and after the last tab the file list is shown.
    for (const char* next : {"Page 1 / 3", "Page 1 / 4", "Page 1 / 1", UP}) {
        gui->click(Symbol::CLOSE);
        EXPECT_TRUE(gui->shows(next)) << next;
    }
    EXPECT_TRUE(test::eventually([&] { return threadCount() == threadsBefore; }));

    open("2.pdf");
    EXPECT_THAT(box(GREEN), HasSize(85, 28));
}

TEST_F(ChartsAppTest, ClosingATabWhileAHeavyPageRendersAbortsTheRender) {
    dir.write("charts/heavy.pdf", test::PdfBuilder().page(612, 792).strokes(test::HEAVY_PAGE_STROKES).str());
    startCharts();
    const size_t threadsBefore = threadCount();
    open("heavy.pdf");
    // The render has to be under way before the tab is closed, or there would be nothing to abort.
    ASSERT_TRUE(test::eventually([&] { return log.count("Loading page 0 in thread") == 1; }));

    gui->click(Symbol::CLOSE);
    EXPECT_TRUE(gui->shows(UP));
    // Both lines are counted without waiting: the abort and the end of the loader have to be
    // logged by the time the list is back.
    EXPECT_EQ(log.count("v: Rendering of page 0 aborted"), 1);
    EXPECT_EQ(log.count("TileCache ending thread"), 1);
    EXPECT_TRUE(test::eventually([&] { return threadCount() == threadsBefore; }));
}

TEST_F(ChartsAppTest, AProgramFolderWithoutRoomForTheTileCacheStillShowsCharts) {
    // A plain file of this name keeps the folder from being created, so the tile cache has no
    // place on disk.
    dir.write("MapTiles", "a file where the folder should be");
    writeChart("a.pdf");
    writeChart("b.pdf", {GREEN});
    startCharts();
    open("a.pdf");
    EXPECT_THAT(box(), HasSize(85, 28));
    EXPECT_EQ(log.count("w: Tiles are kept in memory only: "), 1);
    EXPECT_EQ(log.count("Couldn't load file"), 0);
    open("b.pdf");
    EXPECT_THAT(box(GREEN), HasSize(85, 28));
}

TEST_F(ChartsAppTest, ADamagedFileLeavesAnInertTab) {
    dir.write("charts/bad.pdf", "not a document");
    startCharts();
    open("bad.pdf");
    EXPECT_EQ(log.count("w: Couldn't load file: "), 1);

    // No page exists, so there is no box to wait for. The test sends the inputs that would move,
    // zoom, turn or rotate a page, then checks that the tab is still there and can be closed.
    gui->drag({300, 300}, {330, 285});
    gui->wheel(1, {300, 300});
    for (Symbol button : {Symbol::PLUS, Symbol::MINUS, Symbol::LEFT, Symbol::RIGHT, Symbol::LOOP}) {
        gui->click(button);
    }
    EXPECT_EQ(gui->findAll("bad.pdf").size(), 2u);
    gui->click(Symbol::CLOSE);
    EXPECT_TRUE(gui->shows(UP));
}

TEST_F(ChartsAppTest, AnUnreadableFolderIsReportedAndTheListStaysTrue) {
    writeChart("a.pdf");
    writeChart("gone/b.pdf");
    startCharts();
    // The folder goes after it was listed, so its row can still be clicked and the failure comes
    // from opening it.
    std::filesystem::remove_all(dir.path() + "charts/gone");
    gui->click("gone");
    EXPECT_TRUE(gui->shows("Couldn't open folder: No such file or directory"));
    gui->snapshot("charts-error");
    gui->click("Ok");
    EXPECT_FALSE(gui->shows("Couldn't open folder"));

    open("a.pdf");
    EXPECT_THAT(box(), HasSize(85, 28));
}

TEST_F(ChartsAppTest, AMissingChartsFolderStillLetsTheTabletStart) {
    platform::removeFile(dir.path() + "charts");
    startCharts();
    // The missing folder is reported at the start, and the message has to be dismissed before the
    // list can be used. The parent then lists only icons: the app doesn't create charts.
    gui->click("Ok");
    gui->click(UP);
    EXPECT_THAT(textsFrom(UP), ElementsAre(UP, "icons"));
}

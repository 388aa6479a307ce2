/*
 * Runs the Aircraft app on folders and documents written into the test directory. The app looks
 * for a manuals folder of the current aircraft, or shows a hint, then lists a folder, and a click
 * on a document opens the viewer. Pages are told apart by colour and documents by their page count
 * in the caption. A new aircraft path is followed by reenter, since the tests expect the new
 * search once the app is shown again.
 */
#include "orvix/support/Documents.h"
#include "orvix/support/TabletTest.h"
#include "support/Process.h"

#include <filesystem>

using test::BLUE;
using test::GREEN;
using test::HasSize;
using test::RED;
using testing::ElementsAre;

namespace {

const char* const UP = "Up one directory";
const char* const HINT = "Put your aircraft's manuals into the 'manuals' folder inside your aircraft folder.";

class PlaneManualAppTest : public test::TabletTest {
protected:
    void writeDocument(const std::string& name, std::initializer_list<uint32_t> pageColors) {
        dir.write(name, test::documentWithPages(pageColors));
    }

    // Shows the app at once, so whatever its first list should hold has to be written before this
    // call.
    void startManuals() {
        installIcons();
        start();
        gui->click("Aircraft");
    }

    // Through the header and the launcher, which shows the app again.
    void reenter() {
        gui->click(Symbol::HOME);
        gui->click("Aircraft");
    }

    test::Area box(uint32_t color) { return test::waitForBox(*gui, color); }
};

TEST_F(PlaneManualAppTest, ListsTheFirstManualsFolderOfTheAircraft) {
    // The folders of each case stand in order of preference, and each case drops the winner of the
    // one before.
    const struct {
        std::vector<std::string> folders;
        const char* listed;
    } cases[] = {
        {{"manual", "manuals", "documentation"}, "manual"},
        {{"manuals", "documentation"}, "manuals"},
        {{"documentation"}, "documentation"},
    };
    startManuals();
    int aircraft = 0;
    for (const auto& c : cases) {
        // Every case gets a path of its own, plane1 to plane3, because the app keeps its place
        // while the aircraft stays the same.
        const std::string path = dir.path() + "plane" + std::to_string(++aircraft) + "/";
        for (const std::string& folder : c.folders) {
            // The file is named after its folder, as in plane1/manual/manual.pdf, so the list
            // itself tells which folder was taken. Listing does not need a valid document, so an
            // empty file will do.
            dir.write("plane" + std::to_string(aircraft) + "/" + folder + "/" + folder + ".pdf", "");
        }
        env->setAirplanePath(path);
        reenter();
        EXPECT_TRUE(gui->shows(std::string("Select a chart in: ") + c.listed)) << c.listed;
        EXPECT_THAT(textsFrom(UP), ElementsAre(UP, std::string(c.listed) + ".pdf"));
    }
}

TEST_F(PlaneManualAppTest, WithoutManualsAHintLeadsToTheAircraftOrTheProgramFolder) {
    // A document right in the aircraft folder does not count as a manual: the hint still appears,
    // and only Ok leads to it.
    dir.write("aircraft/Checklist.PDF", "");
    dir.write("aircraft/Panel/readme.txt", "");
    startManuals();
    EXPECT_TRUE(gui->shows(HINT));
    EXPECT_FALSE(gui->shows(UP));
    gui->snapshot("manuals-hint");
    gui->click("Ok");
    EXPECT_TRUE(gui->shows("Select a chart in: aircraft"));
    // Panel comes first because it is a folder; by bytes alone Checklist.PDF would precede it.
    EXPECT_THAT(textsFrom(UP), ElementsAre(UP, "Panel", "Checklist.PDF"));
    EXPECT_FALSE(gui->shows(HINT));

    // This folder does not exist, so Ok falls back to the program folder, here the test directory
    // itself.
    env->setAirplanePath(dir.path() + "nowhere/");
    reenter();
    gui->click("Ok");
    // The path ends in a slash, so filename() alone would be empty; parent_path() first strips the
    // slash, turning x/y/ into x/y, which gives y.
    EXPECT_TRUE(
        gui->shows("Select a chart in: " + std::filesystem::path(dir.path()).parent_path().filename().string()));
    EXPECT_THAT(textsFrom(UP), ElementsAre(UP, "aircraft", "charts", "icons"));
}

TEST_F(PlaneManualAppTest, ListsFoldersFirstThenTheDocumentsInByteOrder) {
    // Capitals sort before small letters in byte order, so A.PDF precedes b.pdf. The ending is
    // matched in either case, images count as documents, and readme.txt is left out.
    for (const char* file : {"b.pdf", "A.PDF", "readme.txt", "scan.jpeg", "zz/x.pdf", "Alpha/y.pdf"}) {
        dir.write(std::string("aircraft/manuals/") + file, "");
    }
    startManuals();
    EXPECT_TRUE(gui->shows("Select a chart in: manuals"));
    EXPECT_THAT(textsFrom(UP), ElementsAre(UP, "Alpha", "zz", "A.PDF", "b.pdf", "scan.jpeg"));
    gui->snapshot("manuals-list");
    gui->click("zz");
    EXPECT_TRUE(gui->shows("Select a chart in: zz"));
    EXPECT_THAT(textsFrom(UP), ElementsAre(UP, "x.pdf"));
    // The first click returns from zz to manuals, the second goes above the folder where the app
    // started.
    gui->click(UP);
    gui->click(UP);
    EXPECT_TRUE(gui->shows("Select a chart in: aircraft"));
    EXPECT_THAT(textsFrom(UP), ElementsAre(UP, "manuals"));
}

TEST_F(PlaneManualAppTest, LeafsThroughTheFoldersDocumentsInACircle) {
    // A folder among the documents must not be counted when leafing: the log below still speaks of
    // 3 files.
    dir.write("aircraft/manuals/Aux/z.pdf", "");
    writeDocument("aircraft/manuals/a.pdf", {RED});
    writeDocument("aircraft/manuals/b.pdf", {GREEN, GREEN});
    writeDocument("aircraft/manuals/c.pdf", {BLUE, BLUE, BLUE});
    startManuals();
    gui->click("b.pdf");
    EXPECT_TRUE(gui->shows("Page 1 / 2"));
    EXPECT_THAT(box(GREEN), HasSize(85, 28));
    gui->snapshot("manuals-document");

    // Starting from b, NEXT reaches c and then wraps round to a, and PREV wraps back to c. RIGHT
    // turns a page within c, and the last PREV moves to the document before it, b, not to the
    // previous page.
    const struct {
        Symbol button;
        const char* caption;
        uint32_t color;
    } steps[] = {
        {Symbol::NEXT, "Page 1 / 3", BLUE},  {Symbol::NEXT, "Page 1 / 1", RED},   {Symbol::PREV, "Page 1 / 3", BLUE},
        {Symbol::RIGHT, "Page 2 / 3", BLUE}, {Symbol::PREV, "Page 1 / 2", GREEN},
    };
    for (const auto& step : steps) {
        gui->click(step.button);
        EXPECT_TRUE(gui->shows(step.caption)) << step.caption;
        EXPECT_THAT(box(step.color), HasSize(85, 28));
    }
    // Five steps give four messages, as turning a page with RIGHT shows no other file.
    EXPECT_TRUE(log.hasInOrder(
        {"i: Showing file 3 of 3", "i: Showing file 1 of 3", "i: Showing file 3 of 3", "i: Showing file 2 of 3"}));
}

TEST_F(PlaneManualAppTest, ASingleDocumentIsItsOwnNeighbour) {
    writeDocument("aircraft/manuals/only.pdf", {RED, RED});
    startManuals();
    gui->click("only.pdf");
    // Each RIGHT goes to page 2, so ending on page 1 shows that NEXT and PREV open the same
    // document afresh.
    for (Symbol button : {Symbol::RIGHT, Symbol::NEXT, Symbol::RIGHT, Symbol::PREV}) {
        gui->click(button);
    }
    EXPECT_TRUE(gui->shows("Page 1 / 2"));
    // One message each for NEXT and PREV; choosing the document in the list adds none.
    EXPECT_EQ(log.count("i: Showing file 1 of 1"), 2);
}

TEST_F(PlaneManualAppTest, ADamagedDocumentReachedByNextLeavesTheViewerIdleUntilTheNextOne) {
    writeDocument("aircraft/manuals/a.pdf", {RED});
    dir.write("aircraft/manuals/b.pdf", "not a document");
    writeDocument("aircraft/manuals/c.pdf", {BLUE, BLUE, BLUE});
    startManuals();
    gui->click("a.pdf");
    EXPECT_THAT(box(RED), HasSize(85, 28));

    gui->click(Symbol::NEXT);
    expectGuiException("Cannot open document");
    // The last picture and caption stay; nothing acts on them.
    gui->wheel(1, {400, 300});
    gui->drag({300, 300}, {330, 285});
    for (Symbol button : {Symbol::PLUS, Symbol::MINUS, Symbol::LEFT, Symbol::RIGHT, Symbol::LOOP}) {
        gui->click(button);
    }
    EXPECT_TRUE(gui->shows("Page 1 / 1"));
    const test::Area stale = box(RED);
    // Had the wheel still worked, its one turn would have enlarged the box to 120 by 40.
    EXPECT_THAT(stale, HasSize(85, 28));

    // The place in the folder moved on to b although it did not open, so NEXT now reaches c
    // instead of failing on b again.
    gui->click(Symbol::NEXT);
    EXPECT_TRUE(gui->shows("Page 1 / 3"));
    EXPECT_THAT(box(BLUE), HasSize(85, 28));
}

TEST_F(PlaneManualAppTest, ADamagedDocumentChosenInTheListKeepsTheList) {
    dir.write("aircraft/manuals/bad.pdf", "not a document");
    startManuals();
    // Unlike a failure while leafing, this one happens before the viewer is shown, so the list
    // stays usable.
    gui->click("bad.pdf");
    expectGuiException("Cannot open document");
    EXPECT_TRUE(gui->shows("Select a chart in: manuals"));
    EXPECT_THAT(textsFrom(UP), ElementsAre(UP, "bad.pdf"));
}

TEST_F(PlaneManualAppTest, ClosingTheViewerReopensTheListWhereTheDocumentWasChosen) {
    writeDocument("aircraft/manuals/a.pdf", {RED});
    writeDocument("aircraft/manuals/sub/x.pdf", {GREEN});
    startManuals();
    gui->click("sub");
    gui->click("x.pdf");
    EXPECT_THAT(box(GREEN), HasSize(85, 28));

    gui->click(Symbol::CLOSE);
    EXPECT_TRUE(gui->shows("Select a chart in: sub"));
    EXPECT_THAT(textsFrom(UP), ElementsAre(UP, "x.pdf"));
    // The first close led from the viewer to the list; this one leaves the app for the launcher,
    // where Notes is on offer. The folder is remembered even then.
    gui->click(Symbol::CLOSE);
    EXPECT_TRUE(gui->shows("Notes"));
    gui->click("Aircraft");
    EXPECT_TRUE(gui->shows("Select a chart in: sub"));
}

TEST_F(PlaneManualAppTest, TheSameAircraftKeepsTheDocumentAndAnotherIsSearchedAgain) {
    writeDocument("aircraft/manuals/a.pdf", {RED, RED});
    writeDocument("glider/documentation/flight.pdf", {GREEN});
    startManuals();
    gui->click("a.pdf");
    // Page 2 tells a kept document from a reopened one, which would start at page 1.
    gui->click(Symbol::RIGHT);
    reenter();
    EXPECT_TRUE(gui->shows("Page 2 / 2"));

    // The new path makes the app drop the open document and search the glider's folders.
    env->setAirplanePath(dir.path() + "glider/");
    reenter();
    EXPECT_TRUE(gui->shows("Select a chart in: documentation"));
    EXPECT_THAT(textsFrom(UP), ElementsAre(UP, "flight.pdf"));
}

TEST_F(PlaneManualAppTest, TheWheelZoomsTheDocumentButLeavesTheList) {
    // Thirty files, 10.pdf to 39.pdf; with two digits throughout, byte order is also number order.
    for (int i = 10; i < 40; ++i) {
        writeDocument("aircraft/manuals/" + std::to_string(i) + ".pdf", {RED});
    }
    startManuals();
    const int rowY = gui->find("14.pdf").y;
    gui->wheel(-1, {400, 300});
    EXPECT_EQ(gui->find("14.pdf").y, rowY);

    gui->click("14.pdf");
    EXPECT_THAT(box(RED), HasSize(85, 28));
    gui->wheel(1, {400, 300});
    // One turn enlarges the page by a factor of about 1.4, and the opposite turn brings back the
    // first size.
    EXPECT_THAT(box(RED), HasSize(120, 40));
    gui->wheel(-1, {400, 300});
    EXPECT_THAT(box(RED), HasSize(85, 28));
}

} // namespace

/*
 * Drives a file chooser on a real folder tree in a temporary directory, by clicking on the texts
 * it shows. Each test opens the chooser through show, which does everything on the GUI thread, and
 * then compares the listed texts or the paths collected in picked. Some tests delete folders
 * behind the chooser's back, so that its list no longer matches the disk.
 */
#include "gui/FileChooser.h"

#include "orvix/support/TabletTest.h"
#include "platform/Platform.h"

#include <filesystem>
#include <optional>

using orvix::FileChooser;
using testing::ElementsAre;

namespace {

const char* const UP = "Up one directory";

class FileChooserTest : public test::TabletTest {
protected:
    FileChooserTest() {
        // One name for each rule of the list: both cases of the ending, an ending that isn't last,
        // a hidden file, a hidden folder and two plain folders.
        for (const char* file : {"b.tif", "B.TIFF", "a.tif.bak", ".hidden.tif", "c/inner.tif", "Z/z", ".git/x"}) {
            files.write(file, "");
        }
        start();
    }

    ~FileChooserTest() override {
        // The chooser is destroyed on the GUI thread, while the fixture's other members still
        // exist.
        gui->run([&] { chooser.reset(); });
    }

    void show(const std::function<void()>& configure) {
        gui->run([&] {
            chooser.emplace(tablet.get());
            chooser->setBaseDirectory(files.path());
            chooser->setSelectCallback([this](const std::string& path) { picked.push_back(path); });
            // Runs after the defaults and before the chooser is shown, so a test can replace any
            // of them.
            configure();
            auto container = tablet->createGUIContainer();
            chooser->show(container, "Choose");
            tablet->showGUIContainer(container);
        });
    }

    void showTiffs() {
        show([&] { chooser->setFilterRegex("\\.(tif|tiff)$"); });
    }

    test::TempDir files;
    std::optional<FileChooser> chooser;
    std::vector<std::string> picked;
};

} // namespace

TEST_F(FileChooserTest, ListsFoldersThenMatchingFilesAndHandsOverTheChosenPath) {
    show([&] {
        chooser->setFilterRegex("\\.(tif|tiff)$");
        // A pattern that doesn't compile throws and leaves the filter set before in force, as the
        // list below shows.
        EXPECT_THROW(chooser->setFilterRegex("("), std::regex_error);
    });
    // Folders come first, and within each group capitals sort before small letters: "Z" before
    // "c", "B.TIFF" before "b.tif". The filter ignores case, and "a.tif.bak" fails at its "$".
    EXPECT_THAT(textsFrom("Choose"), ElementsAre("Choose", UP, "Z", "c", "B.TIFF", "b.tif"));

    gui->click("c");
    gui->click("inner.tif");
    gui->click(UP);
    gui->click("b.tif");
    EXPECT_THAT(picked, ElementsAre(files.path() + "c/inner.tif", files.path() + "b.tif"));
}

TEST_F(FileChooserTest, ListsNoFilesWithoutAFilter) {
    show([] {});
    EXPECT_THAT(textsFrom(UP), ElementsAre(UP, "Z", "c"));
}

TEST_F(FileChooserTest, DirectoryModePicksASubFolderInsteadOfOpeningIt) {
    show([&] {
        // This pattern matches every name, so it's the directory mode that keeps files out of the
        // list.
        chooser->setFilterRegex(".");
        chooser->setDirectorySelect(true);
    });
    gui->click("c");
    // The picked folder ends in a slash, and the list stays where it was, without an entry for
    // going up.
    EXPECT_THAT(picked, ElementsAre(files.path() + "c/"));
    EXPECT_THAT(textsFrom("Choose"), ElementsAre("Choose", "Z", "c"));
}

TEST_F(FileChooserTest, AFolderThatCannotBeReadChangesNothing) {
    showTiffs();
    // The list still shows "Z", so the click meets a folder that is gone. The next click must
    // still resolve against the base directory.
    std::filesystem::remove_all(files.path() + "Z");
    gui->click("Z");
    expectGuiException("No such file or directory");
    gui->click("b.tif");
    EXPECT_THAT(picked, ElementsAre(files.path() + "b.tif"));
}

TEST_F(FileChooserTest, GoesUpOutOfAFolderThatIsGone) {
    showTiffs();
    gui->click("c");
    std::filesystem::remove_all(files.path() + "c");
    gui->click(UP);
    EXPECT_THAT(textsFrom(UP), ElementsAre(UP, "Z", "B.TIFF", "b.tif"));
}

TEST_F(FileChooserTest, StaysAtTheRoot) {
    gui->run([&] {
        orvix::List list(tablet->createGUIContainer());
        orvix::DirectoryBrowser browser;
        browser.setDirectory("/");
        // Going up from "/" must leave the path alone. The first folder then reads like "/name/",
        // with a single slash at the front and no deeper level.
        browser.select(list, -1);
        browser.setDirectorySelect(true);
        EXPECT_THAT(browser.select(list, 0).value(), testing::MatchesRegex("/[^/]+/"));
    });
}

TEST_F(FileChooserTest, MayBeDestroyedByItsSelectCallback) {
    int cancels = 0;
    showTiffs();
    // No cancel callback is set yet, so this click has no effect.
    gui->click(Symbol::CLOSE);
    gui->run([&] {
        chooser->setCancelCallback([&] { ++cancels; });
        // Path and suffix are used after the reset, so both must outlive the chooser that held the
        // callback. At 32 characters the suffix is too long for the usual small-string buffers and
        // lives on the heap, where a memory checker notices a use after it was freed.
        chooser->setSelectCallback([this, suffix = std::string(32, '!')](const std::string& path) {
            chooser.reset();
            picked.push_back(path + suffix);
        });
    });
    gui->click(Symbol::CLOSE);
    EXPECT_EQ(cancels, 1);
    gui->click("b.tif");
    EXPECT_THAT(picked, ElementsAre(testing::StartsWith(files.path() + "b.tif!")));
    EXPECT_FALSE(gui->shows("Choose"));
}

TEST_F(FileChooserTest, TakesTheWheelOverItsWindowOnly) {
    // Enough files to make the list longer than its window; "m20.tif" sorts last.
    for (int i = 1; i <= 20; ++i) {
        files.write(platform::formatString("m%02d.tif", i), "");
    }
    showTiffs();
    const test::Point over = gui->find(UP).center();
    const auto wheel = [&](int direction, test::Point at) {
        return gui->run([&] { return chooser->onMouseWheel(direction, at.x, at.y); });
    };
    // The header lies outside: the step is left to the owner.
    EXPECT_FALSE(wheel(-1, {5, 5}));
    EXPECT_TRUE(gui->shows(UP));

    int steps = 0;
    // The bound ends the loop if the wheel doesn't scroll at all.
    while (!gui->shows("m20.tif") && steps < 30) {
        EXPECT_TRUE(wheel(-1, over));
        ++steps;
    }
    EXPECT_TRUE(gui->shows("m20.tif"));
    EXPECT_FALSE(gui->shows(UP));
    // At the end a step changes nothing, and is still the chooser's.
    EXPECT_TRUE(wheel(-1, over));
    EXPECT_TRUE(gui->shows("m20.tif"));
    // The surplus step at the end must not have been stored up, so as many steps as led down lead
    // back to the top.
    for (int step = 0; step < steps; ++step) {
        EXPECT_TRUE(wheel(1, over));
    }
    EXPECT_TRUE(gui->shows(UP));
}

/*
 * Tests the file select on its own, shown in place of the launcher. A test writes a docs folder
 * and calls showFileSelect(), which starts the tablet and sets filter and callback before the
 * first listing. Clicks on rows then reach the callback, which records each choice for the test to
 * compare with the rows on screen.
 */
#include "orvix/apps/FileSelect.h"
#include "orvix/support/TabletTest.h"

#include <filesystem>

using testing::ElementsAre;

namespace {

const char* const UP = "Up one directory";

class FileSelectTest : public test::TabletTest {
protected:
    // A copy of what the callback was given, together with the folder shown at that moment. The
    // index counts within names.
    struct Choice {
        std::string path;
        std::vector<std::string> names;
        size_t index;
    };

    // Shows a file select over the folder in place of the launcher.
    void showFileSelect(const std::string& folder, const char* filter, bool withCallback = true) {
        // Starts the tablet as well, so a test that calls this twice has to reset the select and
        // stop the tablet in between.
        start();
        select = gui->make<orvix::FileSelect>(tablet.get());
        // Filter and callback are set ahead of showDirectory(), so the first listing already goes
        // through the filter.
        gui->run([&] {
            if (filter) {
                select->setFilterRegex(filter);
            }
            if (withCallback) {
                select->setSelectCallback([this](const std::vector<platform::DirEntry>& entries, size_t index) {
                    Choice choice{select->getCurrentPath(), {}, index};
                    for (const auto& entry : entries) {
                        choice.names.push_back(entry.utf8Name);
                    }
                    choices.push_back(choice);
                });
            }
            select->showDirectory(folder);
            select->show();
        });
        gui->settle();
    }

    std::shared_ptr<orvix::FileSelect> select;
    std::vector<Choice> choices;
};

TEST_F(FileSelectTest, FiltersFilesByTheirNamesAndAlwaysListsFolders) {
    for (const char* file : {"Checklist.PDF", "readme.txt", "notes", "pdf/x"}) {
        dir.write(std::string("docs/") + file, "");
    }
    // The pattern is in lower case yet has to match "Checklist.PDF". The folder "pdf" has no dot
    // and wouldn't match, but folders bypass the filter. A null filter stands for setting none.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"\\.(pdf|png|jpg|jpeg|bmp)$", {UP, "pdf", "Checklist.PDF"}},
        {nullptr, {UP, "pdf", "Checklist.PDF", "notes", "readme.txt"}},
    };
    for (const auto& [filter, rows] : cases) {
        showFileSelect(dir.path() + "docs/", filter);
        EXPECT_TRUE(gui->shows("Select a chart in: docs"));
        EXPECT_EQ(textsFrom(UP), rows) << (filter ? filter : "no filter");
        // Released before the tablet it was made with is stopped.
        select.reset();
        stop();
    }
}

TEST_F(FileSelectTest, HandsTheListingAndTheIndexOfTheChosenFileToTheCallback) {
    for (const char* file : {"b/x", "a/x", "1.pdf", "2.pdf", "3.pdf"}) {
        dir.write(std::string("docs/") + file, "");
    }
    showFileSelect(dir.path() + "docs/", nullptr);
    gui->click("3.pdf");
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].path, dir.path() + "docs/");
    // Folders come first and count in the index: a is 0, b is 1, and 3.pdf is 4. The row for going
    // up isn't part of the listing.
    EXPECT_THAT(choices[0].names, ElementsAre("a", "b", "1.pdf", "2.pdf", "3.pdf"));
    EXPECT_EQ(choices[0].index, 4u);
    EXPECT_TRUE(gui->shows("Select a chart in: docs"));
}

TEST_F(FileSelectTest, ChoosingAFileWithoutACallbackDoesNothing) {
    dir.write("docs/1.pdf", "");
    showFileSelect(dir.path() + "docs/", nullptr, false);
    gui->click("1.pdf");
    EXPECT_THAT(textsFrom(UP), ElementsAre(UP, "1.pdf"));
}

TEST_F(FileSelectTest, AFolderThatCannotBeReadLeavesTheListingAsItWas) {
    dir.write("docs/gone/x.pdf", "");
    dir.write("docs/a.pdf", "");
    dir.write("docs/b.pdf", "");
    showFileSelect(dir.path() + "docs/", nullptr);
    // Removed only after it was listed, so the click meets a row whose folder is gone.
    std::filesystem::remove_all(dir.path() + "docs/gone");
    gui->click("gone");
    expectGuiException("No such file or directory");

    EXPECT_TRUE(gui->shows("Select a chart in: docs"));
    EXPECT_THAT(textsFrom(UP), ElementsAre(UP, "gone", "a.pdf", "b.pdf"));
    gui->click("b.pdf");
    ASSERT_EQ(choices.size(), 1u);
    // Path, names and index have to belong together still: had the path moved on to the lost
    // folder, the choice would point to a file that doesn't exist.
    EXPECT_EQ(choices[0].path, dir.path() + "docs/");
    EXPECT_EQ(choices[0].names.at(choices[0].index), "b.pdf");
}

} // namespace

#include "platform/Platform.h"

#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/Process.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace fs = std::filesystem;
using testing::FieldsAre;
using testing::UnorderedElementsAre;

TEST(Platform, SplitsPaths) {
    const struct {
        const char *path, *directory, *name;
    } cases[] = {
        {"/charts/EDHL/ils.pdf", "/charts/EDHL", "ils.pdf"},
        {"/charts/EDHL/", "/charts/EDHL", "EDHL"},
        {"/charts", "/", "charts"},
        {"ils.pdf", "", "ils.pdf"},
        {"/", "/", ""},
        {"Lübeck/Süd.pdf", "Lübeck", "Süd.pdf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::getDirNameFromPath(c.path), c.directory) << c.path;
        EXPECT_EQ(platform::getFileNameFromPath(c.path), c.name) << c.path;
    }
}

TEST(Platform, ProgramPathIsTheExecutablesFolder) {
    EXPECT_TRUE(platform::fileExists(platform::getProgramPath() + "test_platform"));
}

TEST(Platform, ListsFoldersWithoutHiddenEntriesAndFollowsLinks) {
    test::TempDir dir;
    for (const char* file : {"chart.pdf", ".hidden", "folder/a", ".git/a"}) {
        dir.write(file, "");
    }
    fs::create_symlink("folder", dir.path() + "link");
    fs::create_symlink("nowhere", dir.path() + "dangling");

    EXPECT_THAT(platform::readDirectory(dir.path()),
                UnorderedElementsAre(FieldsAre("chart.pdf", false), FieldsAre("folder", true), FieldsAre("link", true),
                                     FieldsAre("dangling", false)));
    EXPECT_EQ(platform::realPath(dir.path() + "folder/../link/"), dir.path() + "folder");
    EXPECT_THROW(platform::readDirectory(dir.path() + "missing"), fs::filesystem_error);
    EXPECT_THROW(platform::realPath(dir.path() + "missing"), fs::filesystem_error);
}

TEST(Platform, CreatesAndRemovesFolders) {
    test::TempDir dir;
    const std::string file = dir.write("file", "");
    EXPECT_THROW(platform::mkdir(dir.path() + "a/b"), fs::filesystem_error);
    EXPECT_THROW(platform::mkdir(file), fs::filesystem_error);
    EXPECT_FALSE(platform::fileExists(file + "/below"));

    for (int again = 0; again < 2; ++again) {
        platform::mkdir(dir.path() + "a");
        platform::mkpath(dir.path() + "a/b/c/");
        platform::removeFile(file);
    }
    EXPECT_TRUE(platform::fileExists(dir.path() + "a/b/c"));
    EXPECT_FALSE(platform::fileExists(file));
    EXPECT_THROW(platform::removeFile(dir.path() + "a"), fs::filesystem_error);
}

TEST(Platform, AtomicWriteReplacesTheFileOrLeavesItWhole) {
    test::TempDir dir;
    const std::string file = dir.write("file", "first version");
    platform::writeFileAtomically(file, "second");
    EXPECT_EQ(test::readFile(file), "second");

    fs::create_symlink("/dev/full", file + ".tmp");
    EXPECT_THROW(platform::writeFileAtomically(file, "third"), fs::filesystem_error);
    EXPECT_EQ(test::readFile(file), "second");
    EXPECT_THAT(platform::readDirectory(dir.path()), testing::SizeIs(1));
}

TEST(Platform, OwnerOnlyFilesAndFoldersAreClosedToOthers) {
    auto mode = [](const std::string& path) { return fs::status(path).permissions() & fs::perms::mask; };
    test::TempDir dir;
    const std::string folder = dir.path() + "private";
    platform::mkdirPrivate(folder);
    EXPECT_EQ(mode(folder), fs::perms::owner_all);
    const std::string shared = dir.path() + "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all);
    platform::mkdirPrivate(shared);
    EXPECT_EQ(mode(shared), fs::perms::owner_all);
    EXPECT_THROW(platform::mkdirPrivate(dir.write("a-file", "")), fs::filesystem_error);

    // A readable leftover and a planted link are replaced, never written through.
    const std::string file = folder + "/secret";
    const std::string target = dir.write("target", "untouched");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    for (const bool link : {false, true}) {
        fs::remove(file + ".tmp");
        if (link) {
            fs::create_symlink(target, file + ".tmp");
        } else {
            dir.write("private/secret.tmp", "left over");
            fs::permissions(file + ".tmp", fs::perms::all);
        }
        platform::writeFileAtomically(file, "token", true);
        EXPECT_EQ(test::readFile(file), "token");
        EXPECT_EQ(mode(file), fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_EQ(test::readFile(target), "untouched");
    EXPECT_EQ(mode(target), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST(Platform, CaseChangesOnlyAsciiLetters) {
    EXPECT_EQ(platform::upper("`abzä{-1"), "`ABZä{-1");
    EXPECT_EQ(platform::lower("@ABZÄ[-1"), "@abzÄ[-1");
}

TEST(Platform, FormattingIsBounded) {
    EXPECT_EQ(platform::formatString("%s %d", "FL", 350), "FL 350");
    EXPECT_EQ(platform::formatString("%3000d", 1).size(), 2047u);
    EXPECT_THAT(platform::getLocalTime("%H:%M"), testing::MatchesRegex("[0-2][0-9]:[0-5][0-9]"));
    EXPECT_EQ(platform::getLocalTime("%Y-%m-%d %H:%M"), "");
}

TEST(Platform, ClipboardIsReadThroughTheInstalledReader) {
    platform::setClipboardReader([] { return "EDHL"; });
    EXPECT_EQ(platform::getClipboardContent(), "EDHL");
    platform::setClipboardReader(nullptr);
    EXPECT_EQ(platform::getClipboardContent(), "No clipboard access");
}

TEST(Platform, BrowserGetsOnlyWebAddressesAndNoShellSeesThem) {
    test::LogCapture log;
    test::FakeTool browser("xdg-open");
    for (const char* refused : {"file:///etc/passwd", "/bin/sh", "--help", "httpx://host", ""}) {
        platform::openBrowser(refused);
    }
    EXPECT_EQ(log.count("Not opening"), 5);

    const std::string url = "HTTPS://host/?a=1&b=$(id); `id`";
    platform::openBrowser(url);
    EXPECT_TRUE(test::eventually([&] { return browser.calls() == url + "\n"; })) << browser.calls();
}

TEST(Platform, MediaKeysWithoutAPlayerToolDoNothing) {
    test::ScopedEnv path("PATH", "/nonexistent");
    EXPECT_NO_THROW(platform::controlMediaPlayer(platform::MediaControl::NEXT_TRACK));
}

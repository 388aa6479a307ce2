/*
 * Exercises the platform helpers against the real system: temporary folders, symbolic links,
 * permissions, the process table and a substitute xdg-open. The file tests check what is left on
 * disk as well as what is thrown, because replacing a file must neither damage the old content nor
 * write through a link. Tests that start a browser poll for its effects, since the child runs
 * independently of the call.
 */
#include "platform/Platform.h"

#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/Process.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;
using testing::UnorderedElementsAre;

namespace {

// Children of this process that have ended but were not waited for.
std::vector<int> defunctChildren() {
    std::vector<int> found;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        // "pid (name) state parent ...", where the name may hold blanks and parentheses. Processes come and go
        // while the folder is read.
        std::string stat;
        // An entry that is no process, or whose process has just ended, yields no line; there is
        // then no parenthesis to find and it is skipped.
        std::getline(std::ifstream(entry.path() / "stat"), stat);
        // The last parenthesis ends the name. Searching from the front would take state and parent
        // out of a name such as "a) Z 1".
        const size_t nameEnd = stat.rfind(')');
        if (nameEnd == std::string::npos) {
            continue;
        }
        std::istringstream rest(stat.substr(nameEnd + 1));
        char state = 0;
        int parent = 0;
        if (rest >> state >> parent && state == 'Z' && parent == getpid()) {
            // The line starts with the pid and atoi stops at the blank after it: "812 (xdg-open) Z
            // 800 ..." adds 812 when this process is 800.
            found.push_back(std::atoi(stat.c_str()));
        }
    }
    return found;
}

} // namespace

TEST(Platform, SplitsPaths) {
    // With a separator at the end, the directory is the whole path without it, while the name is
    // still the last component: "/charts/EDHL/" gives "/charts/EDHL" and "EDHL".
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
    // The file name is appended directly, so the returned path has to end in a separator.
    EXPECT_TRUE(platform::fileExists(platform::getProgramPath() + "test_platform"));
}

TEST(Platform, ListsFoldersWithoutHiddenEntriesAndFollowsLinks) {
    test::TempDir dir;
    for (const char* file : {"chart.pdf", ".hidden", "folder/a", ".git/a"}) {
        dir.write(file, "");
    }
    // Link targets are relative to the folder that holds the link, so "link" leads to its
    // neighbour "folder". The dangling one must still be listed, but not as a folder.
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
    // mkdir makes one level only, and a plain file in the way is an error. For fileExists, a path
    // below a plain file is simply absent.
    EXPECT_THROW(platform::mkdir(dir.path() + "a/b"), fs::filesystem_error);
    EXPECT_THROW(platform::mkdir(file), fs::filesystem_error);
    EXPECT_FALSE(platform::fileExists(file + "/below"));

    // The second round finds the folders present and the file gone, and must succeed all the same.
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

    {
        // The disk fills up after a few bytes.
        test::FileSizeLimit limit(4);
        EXPECT_THAT([&] { platform::writeFileAtomically(file, "third version"); },
                    ThrowsMessage<fs::filesystem_error>(HasSubstr(std::strerror(EFBIG))));
    }
    EXPECT_EQ(test::readFile(file), "second");
    // A single entry means that the failed write left no temporary file behind.
    EXPECT_THAT(platform::readDirectory(dir.path()), testing::SizeIs(1));
}

TEST(Platform, AtomicWriteNeverWritesThroughALinkInItsWay) {
    test::TempDir dir;
    const std::string target = dir.write("target", "untouched");
    const std::string file = dir.path() + "orvix.prf";
    const struct {
        const char* name;
        // Each case puts something at the name of the temporary file, which is the final name with
        // ".tmp" added.
        std::function<void()> plant;
    } cases[] = {
        {"a link to a file", [&] { fs::create_symlink(target, file + ".tmp"); }},
        {"a link to nowhere", [&] { fs::create_symlink(dir.path() + "created", file + ".tmp"); }},
        {"a file left by a crash", [&] { dir.write("orvix.prf.tmp", "half a sett"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        platform::writeFileAtomically(file, c.name);
        EXPECT_EQ(test::readFile(file), c.name);
        EXPECT_FALSE(fs::is_symlink(file));
        // symlink_status looks at the link itself. Plain fs::exists would follow a link to nowhere
        // and report nothing there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file + ".tmp")));
    }
    EXPECT_EQ(test::readFile(target), "untouched");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() + "created")));
}

TEST(Platform, PrivateFolderRefusesALinkAndLeavesItsTargetAlone) {
    test::TempDir dir;
    const std::string elsewhere = dir.path() + "elsewhere";
    fs::create_directory(elsewhere);
    // Open to everyone, so that a call which followed the link and narrowed the rights would show
    // in the check after the loop.
    fs::permissions(elsewhere, fs::perms::all);
    const std::string link = dir.path() + "Navigraph";
    const struct {
        const char* name;
        // A separator at the end makes the system follow a link, so this spelling needs its own
        // case.
        std::string target, path;
    } cases[] = {
        {"a link to a folder", elsewhere, link},
        {"the same, with a separator after it", elsewhere, link + "/"},
        {"a link to nowhere", dir.path() + "missing", link},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The link survives each refusal and has to go before the next is made. In the first round
        // there is nothing to remove, which is no error.
        fs::remove(link);
        fs::create_symlink(c.target, link);
        EXPECT_THAT([&] { platform::mkdirPrivate(c.path); },
                    ThrowsMessage<fs::filesystem_error>(HasSubstr("refusing a folder that is a symbolic link")));
        EXPECT_TRUE(fs::is_symlink(link));
    }
    EXPECT_EQ(fs::status(elsewhere).permissions() & fs::perms::mask, fs::perms::all);
    EXPECT_FALSE(fs::exists(dir.path() + "missing"));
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
    // An existing folder is narrowed from 0777 to 0700, not just accepted.
    platform::mkdirPrivate(shared);
    EXPECT_EQ(mode(shared), fs::perms::owner_all);
    EXPECT_THROW(platform::mkdirPrivate(dir.write("a-file", "")), fs::filesystem_error);

    // A readable leftover and a planted link are replaced, never written through.
    const std::string file = folder + "/secret";
    const std::string target = dir.write("target", "untouched");
    // Set explicitly, so that the last check does not depend on the umask.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    for (const bool link : {false, true}) {
        fs::remove(file + ".tmp");
        if (link) {
            fs::create_symlink(target, file + ".tmp");
        } else {
            dir.write("private/secret.tmp", "left over");
            // Reusing this leftover would pass its 0777 on to the secret, where 0600 is expected.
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
    // The characters beside the letters are the neighbours of the ASCII ranges, "`" before "a" and
    // "{" after "z", so a range that is off by one shows. The bytes of the umlaut must pass
    // unchanged.
    EXPECT_EQ(platform::upper("`abzä{-1"), "`ABZä{-1");
    EXPECT_EQ(platform::lower("@ABZÄ[-1"), "@abzÄ[-1");
}

TEST(Platform, FormattingIsBounded) {
    EXPECT_EQ(platform::formatString("%s %d", "FL", 350), "FL 350");
    // The width of 3000 pushes the result past the limit, and it is cut to 2047 characters.
    EXPECT_EQ(platform::formatString("%3000d", 1).size(), 2047u);
    EXPECT_THAT(platform::getLocalTime("%H:%M"), testing::MatchesRegex("[0-2][0-9]:[0-5][0-9]"));
    // A time text of 16 characters comes back empty instead of cut, while the 5 characters above
    // fit.
    EXPECT_EQ(platform::getLocalTime("%Y-%m-%d %H:%M"), "");
}

TEST(Platform, ClipboardIsReadThroughTheInstalledReader) {
    platform::setClipboardReader([] { return "EDHL"; });
    EXPECT_EQ(platform::getClipboardContent(), "EDHL");
    // The reader outlives the test unless it is taken out again. Without one, a fixed text is
    // returned, not an empty one.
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

    // A shell would split this at the blank and run the parts in "$(...)" and backticks. It has to
    // arrive as one unchanged line.
    const std::string url = "HTTPS://host/?a=1&b=$(id); `id`";
    platform::openBrowser(url);
    EXPECT_TRUE(test::eventually([&] { return browser.calls() == url + "\n"; })) << browser.calls();
}

TEST(Platform, AStartedBrowserIsReapedOnceItEnds) {
    test::FakeTool browser("xdg-open");
    platform::openBrowser("https://host/");
    // Waiting for the recorded call proves that the child has run. Otherwise an empty list below
    // could just mean that it had not started.
    ASSERT_TRUE(test::eventually([&] { return browser.calls() == "https://host/\n"; }));
    EXPECT_TRUE(test::eventually([] { return defunctChildren().empty(); }))
        << testing::PrintToString(defunctChildren());
}

TEST(Platform, MediaKeysWithoutAPlayerToolDoNothing) {
    // With no programs on the PATH, no player tool can be found.
    test::ScopedEnv path("PATH", "/nonexistent");
    EXPECT_NO_THROW(platform::controlMediaPlayer(platform::MediaControl::NEXT_TRACK));
}

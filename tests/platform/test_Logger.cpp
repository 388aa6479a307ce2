/*
 * Tests the log file, its fallback to standard error and the form of the lines. The logger is
 * global, so a test that turns on the copy to standard output turns it off again, and each init()
 * starts over with the given folder. When the file cannot be used or written, the logger has to
 * say so on standard error and continue there, without touching whatever stands in the file's
 * place. Two helper classes redirect standard error at the level of the file descriptor and put it
 * back at the end of their scope.
 */
#include "platform/Logger.h"

#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/Process.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

using testing::ElementsAre;

namespace {

// The member saved is initialized before the constructor's body runs, so it holds the original
// standard error. Copying is ruled out because two objects would restore and close the same
// descriptor.
class StandardErrorToNowhere {
public:
    StandardErrorToNowhere() {
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        dup2(nowhere, STDERR_FILENO);
        close(nowhere);
    }
    ~StandardErrorToNowhere() {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    StandardErrorToNowhere(const StandardErrorToNowhere&) = delete;
    StandardErrorToNowhere& operator=(const StandardErrorToNowhere&) = delete;

private:
    int saved = dup(STDERR_FILENO);
};

// Standard error into a pipe, which no file size limit reaches; it holds as much as the pipe's buffer.
class StandardErrorToPipe {
public:
    StandardErrorToPipe() {
        if (pipe2(ends, O_CLOEXEC) != 0) {
            throw std::runtime_error("Couldn't make a pipe");
        }
        dup2(ends[1], STDERR_FILENO);
        // Standard error is now the one write end in this process. Once restore() replaces it, the
        // reader gets an end of file instead of waiting for more.
        close(ends[1]);
    }
    ~StandardErrorToPipe() {
        restore();
        close(ends[0]);
    }
    StandardErrorToPipe(const StandardErrorToPipe&) = delete;
    StandardErrorToPipe& operator=(const StandardErrorToPipe&) = delete;

    // What was written so far; standard error is its own again afterwards.
    std::string text() {
        // Has to come before the reading: while standard error still holds the write end, the last
        // read() would block.
        restore();
        std::string written;
        char chunk[4096];
        for (ssize_t got; (got = read(ends[0], chunk, sizeof(chunk))) > 0;) {
            written.append(chunk, static_cast<size_t>(got));
        }
        return written;
    }

private:
    // Works once and then does nothing, because saved becomes -1. The destructor can therefore
    // call it after text() already has.
    void restore() {
        if (saved >= 0) {
            dup2(saved, STDERR_FILENO);
            close(saved);
            saved = -1;
        }
    }

    int saved = dup(STDERR_FILENO);
    int ends[2] = {-1, -1};
};

} // namespace

TEST(Logger, StartsAFreshFileAndMirrorsItToStandardOutput) {
    test::TempDir dir;
    const std::string file = dir.write("Orvix.log", "the previous run\n");
    testing::internal::CaptureStdout();
    logger::setStdOut(true);
    logger::init(dir.path());
    // The second argument contains "%s" itself and has to come out unchanged: only the format
    // string is interpreted, which gives "50% of 100%s".
    logger::warn("%d%% of %s", 50, "100%s");
    logger::setStdOut(false);

    const std::string time = "[0-2][0-9]:[0-5][0-9]:[0-6][0-9]";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), test::readFile(file));
    EXPECT_THAT(test::readFile(file),
                testing::MatchesRegex(time + " i: Orvix logger initialized\n" + time + " w: 50% of 100%s\n"));
}

TEST(Logger, WritesToStandardErrorWhenTheFileCannotBeOpened) {
    test::TempDir dir;
    // A regular file used as a folder: opening "file/Orvix.log" fails for every user, even one
    // whom permissions would not stop.
    const std::string notAFolder = dir.write("file", "");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    logger::setStdOut(true);
    logger::init(notAFolder + "/");
    logger::error("not lost");
    logger::setStdOut(false);
    // Standard output is off by now, so this line is expected on standard error alone.
    logger::info("only here");

    const std::string time = "[0-2][0-9]:[0-5][0-9]:[0-6][0-9]";
    const std::string lines = time + " i: Orvix logger initialized\n" + time + " w: Cannot write the log file " +
                              notAFolder + "/Orvix.log, logging to standard error\n" + time + " e: not lost\n";
    EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::MatchesRegex(lines));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::MatchesRegex(lines + time + " i: only here\n"));
    EXPECT_EQ(test::readFile(notAFolder), "");
}

TEST(Logger, WritesToStandardErrorWhenTheDiskIsFull) {
    const std::string time = "[0-2][0-9]:[0-5][0-9]:[0-6][0-9]";
    test::TempDir dir;
    const std::string file = dir.path() + "Orvix.log";
    {
        // Opens as a file on a full disk does, and takes no byte: nothing of it is left behind.
        StandardErrorToPipe standardError;
        {
            // Lets the file be created but not grow by a single byte. The limit ends with this
            // block, before the checks. CaptureStderr() would not do here, since it writes to a
            // temporary file that falls under the same limit.
            const test::FileSizeLimit full(0);
            logger::init(dir.path());
            logger::error("not lost");
        }
        EXPECT_THAT(standardError.text(),
                    testing::MatchesRegex(time + " i: Orvix logger initialized\n" + time +
                                          " w: Cannot write the log file " + file + ", logging to standard error\n" +
                                          time + " e: not lost\n"));
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
    }
    {
        // A disk that fills up later keeps the lines written before. Standard error may be a file as well.
        logger::init(dir.path());
        // Holds the line from init(). With its size as the limit, that line stays and the next
        // byte no longer fits.
        const std::string written = test::readFile(file);
        // Takes the lines that fall back to standard error, so that they do not clutter the test's
        // output.
        const StandardErrorToNowhere quiet;
        test::FileSizeLimit limit(written.size());
        logger::error("on a full disk");
        logger::error("after it");
    }
    // Neither of the two later lines may leave even a part of itself in the file.
    EXPECT_THAT(test::readFile(file), testing::MatchesRegex(time + " i: Orvix logger initialized\n"));
}

TEST(Logger, NeverWritesThroughALinkAtItsFile) {
    const std::string time = "[0-2][0-9]:[0-5][0-9]:[0-6][0-9]";
    test::TempDir dir;
    const std::string file = dir.path() + "Orvix.log";
    const std::string target = dir.write("settings.json", "{\"kept\": true}\n");
    const std::string nowhere = dir.path() + "created";
    const std::pair<const char*, std::string> cases[] = {{"a link to a file", target}, {"a link to nowhere", nowhere}};
    for (const auto& [name, linked] : cases) {
        fs::create_symlink(linked, file);
        testing::internal::CaptureStderr();
        logger::init(dir.path());
        logger::error("not lost");
        EXPECT_THAT(testing::internal::GetCapturedStderr(),
                    testing::MatchesRegex(
                        time + " i: Orvix logger initialized\n" + time + " w: Cannot write the log file " + file +
                        ": refusing a symbolic link, logging to standard error\n" + time + " e: not lost\n"))
            << name;
        EXPECT_TRUE(fs::is_symlink(file)) << name;
        // Removes the link itself, not its target, and makes room for the next case.
        fs::remove(file);
    }
    EXPECT_EQ(test::readFile(target), "{\"kept\": true}\n");
    // symlink_status() does not follow links, so a link created at this path would be noticed as
    // well.
    EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
}

TEST(Logger, TakesOnlyARegularFileAsItsFile) {
    const std::string time = "[0-2][0-9]:[0-5][0-9]:[0-6][0-9]";
    test::TempDir dir;
    const std::string file = dir.path() + "Orvix.log";
    // Opening a named pipe for writing waits for a reader; once one is there, the pipe would take the log.
    int reader = -1;
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a folder", [&] { fs::create_directory(file); }},
        {"a named pipe with a reader",
         [&] {
             mkfifo(file.c_str(), 0600);
             // Without O_NONBLOCK this would wait for a writer. With it, the read() below returns
             // at once too.
             reader = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
         }},
        {"a named pipe", [&] { mkfifo(file.c_str(), 0600); }},
    };
    for (const auto& [name, make] : cases) {
        make();
        // Compared after logging, to show that the object was neither replaced nor removed.
        const fs::file_type kind = fs::symlink_status(file).type();
        testing::internal::CaptureStderr();
        logger::init(dir.path());
        logger::error("not lost");
        EXPECT_THAT(
            testing::internal::GetCapturedStderr(),
            testing::MatchesRegex(time + " i: Orvix logger initialized\n" + time + " w: Cannot write the log file " +
                                  file + ": not a regular file, logging to standard error\n" + time + " e: not lost\n"))
            << name;
        EXPECT_EQ(fs::symlink_status(file).type(), kind) << name;
        if (reader >= 0) {
            char byte = 0;
            // 0 means that no writer has the pipe open, -1 that there is nothing to read; a result
            // of 1 would be a byte of the log.
            EXPECT_LE(read(reader, &byte, 1), 0) << name;
            close(reader);
            reader = -1;
        }
        fs::remove(file);
    }
}

TEST(Logger, PrefixesLevelsAndSourceLocations) {
    test::LogCapture log;
    logger::verbose("one");
    logger::info("two");
    logger::error("three");
    // Both kinds of slash separate folders, and only the last part is kept: "Timer.cpp" here, and
    // "maps" from "src/maps//", where the slashes at the end are skipped. The argument "%n" is
    // printed and not interpreted.
    logger::log_verbose(true, "C:\\src/gui\\Timer.cpp", "tick", 7, "%s", "%n");
    logger::log_info(true, "src/maps//", "pan", 8, "five");
    logger::log_error("Plain.cpp", "load", 9, "six");
    // The first argument switches the line off; log_error() and log_warn() take no such switch.
    logger::log_verbose(false, "a", "b", 1, "disabled");
    logger::log_info(false, "a", "b", 1, "disabled");
    EXPECT_THAT(log.lines(), ElementsAre("v: one", "i: two", "e: three", "v: Timer.cpp::tick():7 %n",
                                         "i: maps::pan():8 five", "e: Plain.cpp::load():9 six"));
}

TEST(Logger, CutsLongTexts) {
    test::LogCapture log;
    const std::string text(9000, 'x');
    logger::warn("%s", text.c_str());
    logger::log_warn("a.cpp", "f", 1, "%s", text.c_str());
    // The limits count differently. A plain line is cut to 8191 characters with its prefix, so
    // 8188 of the 9000 remain after "w: ". With a source location the text alone is cut to 255,
    // and the prefix is added to that.
    EXPECT_THAT(log.lines(), ElementsAre(("w: " + text).substr(0, 8191), "w: a.cpp::f():1 " + text.substr(0, 255)));
}

TEST(Logger, LinesOfConcurrentThreadsStayWhole) {
    test::LogCapture log;
    constexpr int LINES = 200;
    const std::string texts[] = {std::string(300, 'a'), std::string(300, 'b'), std::string(300, 'c')};
    std::vector<std::thread> threads;
    for (const std::string& text : texts) {
        // Captures a reference to the element of texts, which outlives the threads because they
        // are joined below.
        threads.emplace_back([&text] {
            for (int i = 0; i < LINES; ++i) {
                logger::info("%s", text.c_str());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::string& text : texts) {
        // A line mixed from two threads would equal none of the three texts, so exactly 200
        // matches for each mean that none was torn, lost or doubled.
        EXPECT_THAT(log.lines(), testing::Contains("i: " + text).Times(LINES));
    }
}

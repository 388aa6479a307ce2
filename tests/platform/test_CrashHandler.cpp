/*
 * Tests the crash handler by really crashing. Each crash happens in a child process, which first
 * installs plain handlers of its own and then the crash handler on top. The child's exit status
 * shows that the signal was passed on to the earlier handler, and the files left in the temporary
 * directory show whether a report was written. Changes a child makes, such as to activePlugin, do
 * not reach the parent.
 */
#include "platform/CrashHandler.h"

#include "platform/CrashReport.h"
#include "platform/Platform.h"
#include "support/Files.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {

constexpr int PREVIOUS_HANDLER_STATUS = 42;
int activePlugin = 0;

// Without the attribute a sanitizer could catch the write before the signal is raised. The address
// is volatile so that the compiler cannot see the bad access and change it.
__attribute__((no_sanitize("address", "undefined"))) void writeToBadAddress() {
    volatile uintptr_t address = 0x1230;
    *reinterpret_cast<volatile int*>(address) = 1;
}

// Each level reads the zeroed frame of its caller, so the recursion does not end by itself. Adding
// frame[1] after the call keeps it from being turned into a loop, which would use no stack.
__attribute__((no_sanitize("address"))) int overflowStack(volatile char* caller) {
    volatile char frame[1024] = {};
    return caller && caller[0] ? 0 : overflowStack(frame) + frame[1];
}

void onThread(void (*body)()) {
    std::thread(body).join();
}

// Reports go to the current directory.
class CrashHandlerDeathTest : public testing::Test {
protected:
    CrashHandlerDeathTest() { fs::current_path(dir.path()); }
    // Runs before dir is destroyed, so the process is no longer inside the directory when that is
    // removed.
    ~CrashHandlerDeathTest() override { fs::current_path(startDirectory); }

    // Crashes a child process and returns the report it left, "" when there is none.
    std::string reportOf(void (*crashing)()) {
        EXPECT_EXIT(
            {
                for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) {
                    struct sigaction previous {};
                    // _exit() may be called in a signal handler; exit() may not.
                    previous.sa_handler = [](int) { _exit(PREVIOUS_HANDLER_STATUS); };
                    // After a stack overflow the handler can run only on an alternate stack.
                    previous.sa_flags = SA_ONSTACK;
                    sigaction(signal, &previous, nullptr);
                }
                crash::registerHandler([] { return activePlugin; });
                crashing();
            },
            testing::ExitedWithCode(PREVIOUS_HANDLER_STATUS), "");

        std::string report;
        for (const platform::DirEntry& file : platform::readDirectory(dir.path())) {
            EXPECT_THAT(file.utf8Name, testing::MatchesRegex("Orvix-crash_20[0-9]{6}_[0-9]{6}\\.dmp"));
            EXPECT_EQ(fs::status(file.utf8Name).permissions(), fs::perms::owner_read | fs::perms::owner_write);
            report += test::readFile(file.utf8Name);
            // Leaves the directory empty, so a second call in the same test sees only its own
            // report.
            platform::removeFile(file.utf8Name);
        }
        return report;
    }

    const fs::path startDirectory = fs::current_path();
    test::TempDir dir;
};

} // namespace

TEST_F(CrashHandlerDeathTest, ReportsCrashesOfTheMainThread) {
    const std::string report = reportOf(writeToBadAddress);
    EXPECT_THAT(report, HasSubstr("Signal: SIGSEGV\nAddress: 0x0000000000001230\nThread: "));
    EXPECT_THAT(report, testing::ContainsRegex("Backtrace:\n.*test_platform"));

    EXPECT_THAT(reportOf(std::abort), HasSubstr("SIGABRT"));
    EXPECT_THAT(reportOf([] { raise(SIGBUS); }), HasSubstr("SIGBUS"));
    EXPECT_THAT(reportOf([] { raise(SIGILL); }), HasSubstr("SIGILL"));
    EXPECT_THAT(reportOf([] { raise(SIGFPE); }), HasSubstr("SIGFPE"));
}

TEST_F(CrashHandlerDeathTest, ReportsAStackOverflowOfARegisteredThread) {
    auto overflow = [] {
        onThread([] {
            // The registration is what makes the crash of this thread count: the same kind of
            // thread without it gets no report in the next test.
            crash::ThreadRegistration registration;
            overflowStack(nullptr);
        });
    };
    EXPECT_THAT(reportOf(overflow), HasSubstr("SIGSEGV"));
}

TEST_F(CrashHandlerDeathTest, PassesOtherCrashesOnWithoutAReport) {
    void (*const cases[])() = {
        [] { onThread(writeToBadAddress); },
        [] {
            onThread([] {
                // Registering twice does not add up; one unregisterThread() undoes both.
                crash::registerThread();
                crash::registerThread();
                crash::unregisterThread();
                writeToBadAddress();
            });
        },
        [] {
            // The handler was registered while this was 0, so a crash under another value belongs
            // to someone else.
            activePlugin = 1;
            writeToBadAddress();
        },
        [] {
            crash::unregisterHandler();
            writeToBadAddress();
        },
    };
    for (auto crashing : cases) {
        EXPECT_EQ(reportOf(crashing), "");
    }
}

TEST_F(CrashHandlerDeathTest, NamesTheReportByUtcTime) {
    siginfo_t info{};
    info.si_signo = SIGABRT;
    // The times sit on calendar edges: the last second of 29 February in a leap year, the first
    // second of a year, and 1 March 2100, which follows 28 February because 2100 is not a leap
    // year.
    const std::pair<std::time_t, const char*> cases[] = {
        {1709251199, "Orvix-crash_20240229_235959.dmp"},
        {1798761600, "Orvix-crash_20270101_000000.dmp"},
        {4107542400, "Orvix-crash_21000301_000000.dmp"},
    };
    for (const auto& [time, name] : cases) {
        crash::writeReport(info, time);
        EXPECT_TRUE(platform::fileExists(name)) << name;
    }
}

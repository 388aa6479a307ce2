/*
 * Checks that clipboard requests from any thread are answered on the thread that created the
 * relay, and that a caller is let go when no answer comes. The asking thread blocks in
 * getClipboardContent until the owner calls serve, the patience ends or the relay is destroyed.
 */
#include "gui/ClipboardRelay.h"
#include "support/Process.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>

namespace {

using namespace std::chrono_literals;

std::future<std::string> askFromAnotherThread() {
    return std::async(std::launch::async, platform::getClipboardContent);
}

TEST(ClipboardRelay, ReadsOnTheCreatingThreadWhoeverAsks) {
    orvix::ClipboardRelay relay(
        [owner = std::this_thread::get_id()] { return std::this_thread::get_id() == owner ? "EDHL" : "wrong thread"; },
        test::PATIENCE);
    EXPECT_EQ(platform::getClipboardContent(), "EDHL");

    auto answer = askFromAnotherThread();
    // The owner has to keep serving while it waits, or the other thread would never get its
    // answer.
    ASSERT_TRUE(test::eventually([&] {
        relay.serve();
        return answer.wait_for(0s) == std::future_status::ready;
    }));
    EXPECT_EQ(answer.get(), "EDHL");
}

TEST(ClipboardRelay, GivesUpWhenNobodyServes) {
    orvix::ClipboardRelay relay([] { return "EDHL"; }, 1ms);
    EXPECT_EQ(askFromAnotherThread().get(), "No clipboard access");
    // The request was given up by now; serving afterwards must still be harmless.
    relay.serve();
}

TEST(ClipboardRelay, ReleasesAWaitingCallerAtShutDown) {
    // With a patience of 24 hours, only the destruction of the relay can release the caller.
    std::optional<orvix::ClipboardRelay> relay(
        std::in_place, [] { return "EDHL"; }, 24h);
    auto answer = askFromAnotherThread();
    EXPECT_EQ(answer.wait_for(20ms), std::future_status::timeout);

    relay.reset();
    EXPECT_EQ(answer.get(), "No clipboard access");
    EXPECT_EQ(platform::getClipboardContent(), "No clipboard access");
}

} // namespace

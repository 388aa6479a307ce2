/*
 * Drives the environment's job queue and its background load of navigation data through the fake
 * host. Jobs wait until a callback pass or a pause runs them, and each leaves a letter in a shared
 * string that shows the order. The load tests hold, release or cancel the loader, then compare the
 * world handed out with the lines in the captured log.
 */
#include "environment/support/FakeEnvironment.h"
#include "support/LogCapture.h"
#include "support/Process.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

class EnvironmentTest : public testing::Test {
protected:
    orvix::Environment::Job job(char name) {
        return [this, name] { ran += name; };
    }

    test::LogCapture log;
    // Declared before env, so the folder is still there when env is destroyed.
    test::TempDir dir;
    test::FakeEnvironment env{dir};
    std::string ran;
};

} // namespace

TEST_F(EnvironmentTest, HandsTheStoredUserFixFileToTheLoader) {
    dir.write("orvix.prf", R"({"general": {"userfixes_file": "/fixes.csv"}})");
    env.loadSettings();
    EXPECT_THAT(env.takeCalls(), ElementsAre("userFixesFilename /fixes.csv"));
    EXPECT_THAT(log.lines(), ElementsAre("i: Settings file: " + dir.path() + "/orvix.prf"));
}

TEST_F(EnvironmentTest, AJobPostedByAJobRunsInTheNextPass) {
    // Posted while the first pass is running, 'c' has to wait: that pass gives "ab", the next one
    // "abc".
    env.runInEnvironment([&] { env.runInEnvironment(job('c')); });
    env.runInEnvironment(job('a'));
    env.runInEnvironment(job('b'));
    env.runEnvironmentCallbacks();
    EXPECT_EQ(ran, "ab");
    env.runEnvironmentCallbacks();
    EXPECT_EQ(ran, "abc");
}

TEST_F(EnvironmentTest, PausingRunsTheQueueOnceAndRefusesJobsUntilResumed) {
    env.runInEnvironment(job('a'));
    env.pauseEnvironmentJobs();
    EXPECT_EQ(ran, "a");
    EXPECT_THAT([&] { env.runInEnvironment(job('b')); },
                testing::ThrowsMessage<std::runtime_error>(testing::StrEq("Environment is stopped")));
    // The refused 'b' was never queued, so resuming doesn't bring it back and the result is "ac".
    env.resumeEnvironmentJobs();
    env.runInEnvironment(job('c'));
    env.runEnvironmentCallbacks();
    EXPECT_EQ(ran, "ac");
}

TEST_F(EnvironmentTest, AThrowingJobReachesTheHostAndDiscardsThoseBehindIt) {
    env.runInEnvironment([] { throw std::logic_error("broken"); });
    env.runInEnvironment(job('a'));
    EXPECT_THROW(env.runEnvironmentCallbacks(), std::logic_error);
    // This second pass shows that 'a' was dropped with the failed pass, not kept for later.
    env.runEnvironmentCallbacks();
    EXPECT_EQ(ran, "");
}

TEST_F(EnvironmentTest, HandsOverTheWorldOnceItIsLoaded) {
    // Ready means that no load is pending, not that a world exists.
    EXPECT_TRUE(env.isNavWorldReady());
    EXPECT_EQ(env.getNavWorld(), nullptr);

    // Without the hold, a quick load could finish before the check that it isn't ready.
    env.holdNavLoad();
    env.loadNavWorldInBackground();
    EXPECT_FALSE(env.isNavWorldReady());
    env.releaseNavLoad();

    // Called right after the release, this has to wait for the loader to finish.
    const auto world = env.getNavWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_NE(world->findAirportByID("EDHL"), nullptr);
    EXPECT_TRUE(env.isNavWorldReady());
    EXPECT_EQ(env.getNavWorld(), world);
    EXPECT_EQ(log.count("i: Nav data ready"), 1);
}

TEST_F(EnvironmentTest, AFailedLoadIsLoggedByTheLoaderAndByItsFirstUser) {
    test::FakeEnvironment withoutSimulator(dir, dir.path());
    withoutSimulator.loadNavWorldInBackground();
    // Polling leaves getNavWorld untouched, so the first count holds only the loader's own line.
    // The first getNavWorld adds the second line, and the next call adds none.
    ASSERT_TRUE(test::eventually([&] { return withoutSimulator.isNavWorldReady(); }));
    EXPECT_EQ(log.count("e: Couldn't load nav data: Couldn't open file: "), 1);

    EXPECT_EQ(withoutSimulator.getNavWorld(), nullptr);
    EXPECT_EQ(withoutSimulator.getNavWorld(), nullptr);
    EXPECT_EQ(log.count("e: Couldn't load nav data: "), 2);
}

TEST_F(EnvironmentTest, CancellingWaitsForTheLoader) {
    env.holdNavLoad();
    env.loadNavWorldInBackground();
    // The hold is never released, so only the cancellation can end the loader's wait.
    env.cancelNavWorldLoading();
    EXPECT_TRUE(env.isNavWorldReady());
    EXPECT_EQ(log.count("Couldn't load nav data"), 1);
    EXPECT_EQ(log.lines().back(), "e: Couldn't load nav data: Cancelled");
}

/*
 * Checks that a periodic GUI callback keeps running after an exception and ends with a false
 * return or with its timer's destruction, by counting runs and then waiting for ones that must not
 * come.
 */
#include "gui/GuiTest.h"
#include "gui/Timer.h"
#include "lvgl/lvgl.h"

namespace {

using orvix::Timer;

class TimerTest : public test::GuiTest {
protected:
    // Measures in LVGL ticks, whose unsigned difference stays right even when the counter wraps.
    void letGuiTimePass(uint32_t milliseconds) {
        const uint32_t start = gui.run(lv_tick_get);
        ASSERT_TRUE(gui.waitUntil([&] { return lv_tick_get() - start > milliseconds; }));
    }

    int runs = 0;
};

TEST_F(TimerTest, RunsEveryPeriodUntilItsCallbackReturnsFalse) {
    // Taken before the timer exists, so ticks[3] belongs to the third run and must lie at least 3
    // * 20 = 60 ms later.
    std::vector<uint32_t> ticks = {gui.run(lv_tick_get)};
    gui.make<Timer>(
        [&] {
            ticks.push_back(lv_tick_get());
            return ++runs < 3;
        },
        20);
    ASSERT_TRUE(gui.waitUntil([&] { return runs >= 3; }));
    // Five periods, enough for an unwanted fourth run to show.
    letGuiTimePass(100);
    ASSERT_EQ(runs, 3);
    EXPECT_GE(ticks[1] - ticks[0], 20u);
    EXPECT_GE(ticks[3] - ticks[0], 60u);
}

TEST_F(TimerTest, SurvivesAnExceptionAndStopsWhenDestroyed) {
    const auto fail = [&]() -> bool {
        runs++;
        throw std::runtime_error("No tiles");
    };
    auto timer = gui.run([&] { return std::make_unique<Timer>(fail, 5); });
    EXPECT_TRUE(gui.waitUntil([&] { return runs >= 2; }));
    gui.run([&] { timer.reset(); });

    const int runsAtDestruction = runs;
    letGuiTimePass(30);
    EXPECT_EQ(runs, runsAtDestruction);
    EXPECT_EQ(log.count("e: Exception in GUI: No tiles"), runs);
    EXPECT_EQ(log.count("v: Creating timer in thread "), 1);
    EXPECT_EQ(log.count("v: Destroying timer in thread "), 1);
}

} // namespace

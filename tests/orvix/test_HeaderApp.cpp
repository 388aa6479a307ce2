/*
 * Tests the bar at the top of the tablet and its pop-up. Where exact numbers of timer ticks
 * matter, a second header is made and ticked by hand within a single GUI job; ten ticks count as
 * one second. The other tests click the tablet's own header and look for the effect on the screen,
 * the fake driver, a fake player tool or the saved settings.
 */
#include "orvix/HeaderApp.h"

#include "orvix/support/TabletTest.h"
#include "support/Process.h"

using testing::Contains;
using testing::MatchesRegex;

namespace {

const char* const TIME_OF_DAY = "[0-2][0-9]:[0-5][0-9]";

class HeaderAppTest : public test::TabletTest {
protected:
    // A header of the test's own over the tablet's. Within one GUI job its timer cannot tick.
    std::unique_ptr<orvix::HeaderApp> createHeader() {
        auto header = std::make_unique<orvix::HeaderApp>(tablet.get());
        // Needed because texts() reads visible labels only.
        header->getUIContainer()->setVisible(true);
        return header;
    }

    static void tick(orvix::HeaderApp& header, int count) {
        while (count-- > 0) {
            header.onTick();
        }
    }

    static std::vector<std::string> texts() {
        std::vector<std::string> result;
        for (const test::VisibleText& visible : test::readVisibleTexts()) {
            result.push_back(visible.text);
        }
        return result;
    }
};

} // namespace

TEST_F(HeaderAppTest, TheClockDoublesAsAStopwatch) {
    start();
    gui->run([&] {
        auto header = createHeader();
        EXPECT_THAT(texts(), Contains(MatchesRegex(TIME_OF_DAY)));

        header->onClockClick(0, 0, true, false);
        header->onClockClick(0, 0, false, true);
        // The ticks add up: 9 are short of a second, 10 make 00:01, 900 make 90 seconds or 01:30,
        // and 60000 make 6000 seconds, shown as 100:00 because minutes do not roll over into
        // hours.
        const std::pair<int, const char*> steps[] = {{9, "00:00"}, {1, "00:01"}, {890, "01:30"}, {59100, "100:00"}};
        for (const auto& [ticks, text] : steps) {
            tick(*header, ticks);
            EXPECT_THAT(texts(), Contains(text));
        }

        header->onClockClick(0, 0, true, false);
        EXPECT_THAT(texts(), Contains(MatchesRegex(TIME_OF_DAY)));
    });
}

TEST_F(HeaderAppTest, PressingTheClockStartsTheStopwatchInRealTime) {
    start();
    gui->click(test::Point{770, 15});
    // The last digit from 1 to 9 leaves out 00:00, the reading of a stopwatch that has not moved
    // yet.
    EXPECT_TRUE(gui->waitUntil([] { return testing::Matches(Contains(MatchesRegex("00:[0-5][1-9]")))(texts()); }));
}

TEST_F(HeaderAppTest, AveragesThePlausibleFrameRatesOnceASecond) {
    start();
    gui->run([&] {
        auto header = createHeader();
        // The texts fit a mean over the last 30 ticks, renewed every tenth: 75 is the mean of ten
        // ticks at 50 and ten at 100, and 73 is (10 * 100 + 20 * 60) / 30, taken at the 20th of 25
        // ticks. Rates of 1000 and 2000 do not enter the mean, and when no plausible one is left
        // the old text stays.
        const struct {
            float frameTime;
            int ticks;
            const char* text;
        } steps[] = {
            {0, 25, "-- FPS"},         {0.02f, 9, "-- FPS"},  {0.02f, 1, "50 FPS"},    {0.01f, 10, "75 FPS"},
            {1 / 60.0f, 25, "73 FPS"}, {0.001f, 5, "60 FPS"}, {0.0005f, 30, "60 FPS"},
        };
        for (const auto& step : steps) {
            env->frameTime = step.frameTime;
            tick(*header, step.ticks);
            EXPECT_THAT(texts(), Contains(step.text));
        }
    });
}

TEST_F(HeaderAppTest, HidingTheFrameRateSurvivesARestart) {
    start();
    EXPECT_TRUE(gui->shows("-- FPS"));
    EXPECT_FALSE(gui->shows("Show FPS"));
    gui->click(Symbol::SETTINGS);
    gui->snapshot("header");
    gui->click("Show FPS");
    EXPECT_FALSE(gui->shows("-- FPS"));

    stop();
    start();
    EXPECT_FALSE(gui->shows("-- FPS"));
    gui->click(Symbol::SETTINGS);
    gui->click("Show FPS");
    EXPECT_TRUE(gui->shows("-- FPS"));
}

TEST_F(HeaderAppTest, TheSliderDimsThePictureToATenthAtMost) {
    start();
    gui->click(Symbol::SETTINGS);
    const test::Area label = gui->find("Brightness");
    // The slider lies to the right of its label, so the drags start 50 pixels past the label's
    // end. They finish at the edges of the 800 pixel wide screen, which gives the slider's lowest
    // and highest value.
    const test::Point slider{label.x + label.width + 50, label.center().y};
    gui->drag(slider, {0, slider.y});
    EXPECT_FLOAT_EQ(env->driver->getBrightness(), 0.1f);
    gui->drag(slider, {799, slider.y});
    EXPECT_FLOAT_EQ(env->driver->getBrightness(), 1.0f);
}

TEST_F(HeaderAppTest, TheMediaKeysReachThePlayer) {
    test::FakeTool player("playerctl");
    start();
    gui->click(Symbol::SETTINGS);
    const std::pair<Symbol, const char*> keys[] = {
        {Symbol::PREV, "previous\n"}, {Symbol::PAUSE, "play-pause\n"}, {Symbol::NEXT, "next\n"}};
    // The fake player returns all its calls so far, so the expected text grows with each key.
    std::string expected;
    for (const auto& [symbol, command] : keys) {
        gui->click(symbol);
        expected += command;
        ASSERT_TRUE(test::eventually([&] { return player.calls() == expected; })) << player.calls();
    }
}

TEST_F(HeaderAppTest, TheCloseButtonHidesThePopUpAndClosesTheWindowOnTheHostsThread) {
    start();
    tablet->toggleTablet();
    gui->click(Symbol::SETTINGS);
    gui->click("Close Orvix");
    EXPECT_FALSE(gui->shows("Close Orvix"));
    // The click has only asked for the closing; the window stays until the host runs its
    // callbacks.
    EXPECT_TRUE(tablet->isShown());
    env->runEnvironmentCallbacks();
    EXPECT_FALSE(tablet->isShown());
}

/*
 * Tests the toolkit that runs LVGL on a thread of its own, with the scripted driver in place of a
 * window. Work reaches that thread as jobs, which are taken in batches, one batch per pass; the
 * wheel is handled after the batch. Most tests queue several things from inside one job, so that
 * they fall into the same pass, then call settle and compare the order in calls. The tests at the
 * end build their own harness or toolkit, to cover construction and replacement.
 */
#include "gui/GuiTest.h"
#include "gui/widgets/Button.h"
#include "lvgl/lvgl.h"
#include "platform/Platform.h"
#include "support/Process.h"

namespace {

using namespace orvix;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

using LVGLToolkitTest = test::GuiTest;

TEST_F(LVGLToolkitTest, RunsJobsInOrderAndTheirFollowUpsInTheNextPass) {
    auto& toolkit = gui.toolkit();
    toolkit.setMouseWheelCallback(note("wheel"));
    // Posting from a job keeps the GUI thread busy, so the next pass finds both jobs together.
    gui.run([&] {
        toolkit.executeLater([&] {
            calls.push_back("first");
            toolkit.executeLater(note("follow-up"));
            gui.driver().turnWheel(1);
        });
        toolkit.executeLater(note("second"));
    });
    gui.settle();
    // The wheel was turned by the first job but waits for the whole batch; the follow-up belongs
    // to the next one.
    EXPECT_THAT(calls, ElementsAre("first", "second", "wheel", "follow-up"));
}

// A job that throws is logged; the jobs queued with it, the wheel and the next pass still run.
TEST_F(LVGLToolkitTest, AThrowingJobLeavesTheRestOfItsBatchToRun) {
    auto& toolkit = gui.toolkit();
    toolkit.setMouseWheelCallback(note("wheel"));
    gui.run([&] {
        toolkit.executeLater([&] {
            calls.push_back("first");
            toolkit.executeLater(note("next pass"));
            gui.driver().turnWheel(1);
        });
        // The "%s" checks that the message is logged as plain text and not used as a format.
        toolkit.executeLater([] { throw std::runtime_error("100%s broken"); });
        toolkit.executeLater(note("third"));
        toolkit.executeLater([] { throw std::out_of_range("Unknown page"); });
        toolkit.executeLater(note("fifth"));
    });
    gui.settle();
    EXPECT_THAT(calls, ElementsAre("first", "third", "fifth", "wheel", "next pass"));
    EXPECT_EQ(log.count("e: Exception in GUI: 100%s broken"), 1);
    EXPECT_EQ(log.count("e: Exception in GUI: Unknown page"), 1);
}

TEST_F(LVGLToolkitTest, RunsNoJobAfterTheStop) {
    auto& toolkit = gui.toolkit();
    gui.run([&] {
        // Queued ahead of the stop, yet still in the queue when it comes, so it's dropped too.
        toolkit.executeLater(note("queued before the stop"));
        toolkit.signalStop();
    });
    const auto captured = std::make_shared<int>();
    toolkit.executeLater([this, captured] { calls.push_back("posted after the stop"); });
    // The refused job was destroyed at once along with its captures; a job still held would make
    // this 2.
    EXPECT_EQ(captured.use_count(), 1);

    toolkit.destroyNativeWindow();
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_EQ(log.count("v: LVGL thread destroyed"), 1);
}

TEST_F(LVGLToolkitTest, ForwardsWindowOperationsAndTakesTheWindowDownOnce) {
    auto& toolkit = gui.toolkit();
    toolkit.createNativeWindow("Tablet");
    EXPECT_TRUE(toolkit.hasNativeWindow());
    toolkit.createPanel(1, 2, 3, 4, true);
    toolkit.sendLeftClick(true);
    toolkit.hidePanel();
    toolkit.pauseNativeWindow();
    EXPECT_FALSE(toolkit.hasNativeWindow());
    toolkit.setBrightness(0.25f);
    EXPECT_EQ(gui.driver().getBrightness(), 0.25f);
    EXPECT_EQ(toolkit.getBrightness(), 0.25f);

    // The first call hides the panel and kills the window although the pause had already closed
    // it; the second adds nothing to the list.
    toolkit.destroyNativeWindow();
    toolkit.destroyNativeWindow();
    EXPECT_EQ(toolkit.screen(), nullptr);
    EXPECT_THAT(gui.driver().calls(), ElementsAre("createWindow Tablet", "createPanel 1 2 3 4 1", "passLeftClick 1",
                                                  "hidePanel", "killWindow", "hidePanel", "killWindow"));
}

TEST_F(LVGLToolkitTest, HandsWheelStepsToTheCallbackWithThePointerPosition) {
    // No callback is set yet, so this step is lost and must not turn up among those below.
    gui.wheel(1, {1, 1});

    std::vector<std::tuple<int, int, int>> steps;
    gui.toolkit().setMouseWheelCallback([&](int direction, int x, int y) { steps.emplace_back(direction, x, y); });
    gui.wheel(-1, {30, 40});
    gui.wheel(1, {500, 400});
    EXPECT_THAT(steps, ElementsAre(FieldsAre(-1, 30, 40), FieldsAre(1, 500, 400)));
}

TEST_F(LVGLToolkitTest, DeliversClicksThatWereOverBeforeThePointerWasRead) {
    const auto button = place<Button>({0, 0, 0, 0}, "Go");
    const test::Point point = gui.areaOf(*button).center();
    gui.toolkit().setMouseWheelCallback(note("wheel"));
    gui.run([&] {
        button->setCallback(note("click"));
        // Two full clicks are queued before the pointer is next read. Each change has its own
        // position, so they hit the button even though the pointer then moves away.
        for (const bool pressed : {true, false, true, false}) {
            gui.driver().pushButtonChange({point.x, point.y, pressed});
        }
        gui.driver().turnWheel(1);
    });
    gui.moveTo({700, 400});
    EXPECT_THAT(calls, ElementsAre("wheel", "click", "click"));
}

TEST_F(LVGLToolkitTest, ResizesTheScreenUpToTheLargestDisplay) {
    std::pair<int, int> reported;
    const auto screen = gui.screen();
    gui.run([&] { screen->setOnResize([&] { reported = {screen->getWidth(), screen->getHeight()}; }); });
    const uint32_t background = gui.pixel({0, 0});

    const struct {
        int width, height, screenWidth, screenHeight;
    } cases[] = {{1000, 600, 1000, 600}, {1, 1, 1, 1}, {3900, 20, 3840, 20}, {20, 2200, 20, 2160}, {0, 90, 20, 2160}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        gui.resize(c.width, c.height);
        EXPECT_THAT(reported, FieldsAre(c.screenWidth, c.screenHeight));
        // The last pixel shows that the whole new area was painted.
        EXPECT_EQ(gui.pixel({c.screenWidth - 1, c.screenHeight - 1}), background);
    }
}

TEST_F(LVGLToolkitTest, TheGuiClockLosesNoTime) {
    constexpr int PASSES = 200;
    gui.settle();
    const uint32_t firstTick = gui.run(lv_tick_get);
    const int64_t start = platform::measureTime();
    for (int pass = 0; pass < PASSES; pass++) {
        // Each pass sleeps for only half a millisecond. A clock that rounded every pass down to
        // whole milliseconds would fall behind over 200 of them.
        gui.run([] { std::this_thread::sleep_for(std::chrono::microseconds(500)); });
    }
    const int64_t elapsed = platform::getElapsedMillis(start);
    // Lets the clock catch up with the time measured before it is read.
    gui.settle();
    EXPECT_GE(gui.run(lv_tick_get) - firstTick, elapsed);
}

TEST(LVGLToolkit, LogsWhatTheGuiLayerReports) {
    test::LogCapture log;
    test::GuiHarness gui;
    // The screen isn't a label, so LVGL complains, and its message must reach the log with file
    // and line.
    gui.run([] { lv_label_set_text(lv_scr_act(), "not a label"); });
    EXPECT_THAT(log.lines(), testing::Contains(testing::MatchesRegex("[we]: GUI: .+:[0-9]+ .+")));
}

TEST(LVGLToolkit, ALaterToolkitTakesOverDisplayAndPointer) {
    const auto firstDriver = std::make_shared<test::ScriptedDriver>();
    // This harness and its toolkit are gone at the end of the statement, while the driver lives on
    // in firstDriver.
    test::GuiHarness(firstDriver, std::make_shared<LVGLToolkit>(firstDriver)).resize(300, 200);
    // A resize of the old driver must not affect the toolkit made next.
    firstDriver->resize(200, 100);

    test::GuiHarness gui;
    bool clicked = false;
    const auto button = gui.make<Button>(gui.screen(), "Again");
    gui.run([&] {
        button->centerInParent();
        button->setCallback([&](const Button&) { clicked = true; });
    });
    // The click and the last pixel both lie outside the earlier 300 by 200 screen, so leftovers of
    // it would show.
    gui.click(test::Point{400, 240});
    EXPECT_TRUE(clicked);
    EXPECT_NE(gui.pixel({799, 479}), 0u);
}

TEST(LVGLToolkit, PassesOnTheFailureOfTheDriver) {
    struct BrokenDriver : test::ScriptedDriver {
        void init(int, int) override { throw std::runtime_error("No display"); }
    };
    // The driver fails while the toolkit is being constructed, and the caller of the constructor
    // gets that same message.
    EXPECT_THAT([] { LVGLToolkit toolkit(std::make_shared<BrokenDriver>()); }, test::throwsRuntimeError("No display"));
}

} // namespace

/*
 * Runs the GLFW driver against a real X desktop: xdotool and DesktopWindow act as the user, and
 * screen captures show what the window displays. The window is one and a half times the size of
 * the GUI, so 800 by 480 becomes 1200 by 720 and a window coordinate times 2/3 gives the GUI's.
 * Nothing reaches the driver by itself: input, painting, clipboard requests and closing are
 * handled when the test thread calls handleEvents. The tests therefore wait by calling it again
 * and again until the expected state is there.
 */
#include "gui/GlfwGUIDriver.h"
#include "gui/support/Desktop.h"
#include "platform/Platform.h"
#include "support/LogCapture.h"
#include "support/Process.h"

#include <GLFW/glfw3.h>
#include <gmock/gmock.h>

#include <future>

namespace {

using test::DesktopWindow;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::FieldsAre;
using testing::Optional;
using testing::Pair;
using testing::StrEq;
using testing::ThrowsMessage;

constexpr const char* TITLE = "Orvix driver test";

class GlfwGUIDriverTest : public testing::Test {
protected:
    void SetUp() override {
        driver.init(800, 480);
        driver.createWindow(TITLE);
        // Looks the window up by its title, so it has to exist by now.
        window.emplace(TITLE);
    }

    [[nodiscard]] bool handleEventsUntil(const std::function<bool()>& condition) {
        // Events are handled before the condition is asked, so each check sees the newest state.
        return test::eventually([&] {
            driver.handleEvents();
            return condition();
        });
    }

    // Events arrive in order, so once the pointer is there, all earlier input has been handled too.
    [[nodiscard]] bool movesPointerTo(int windowX, int windowY, int guiX, int guiY) {
        window->moveMouse(windowX, windowY);
        return handleEventsUntil([&] { return pointer().x == guiX && pointer().y == guiY; });
    }

    // Clicks where the pointer is and adds the press and the release, as the driver places them, to clicks.
    [[nodiscard]] bool clickInto(std::vector<orvix::PointerState>& clicks) {
        DesktopWindow::xdotool("click 1");
        // A click adds two changes, the press and the release. Any surplus change also ends up in
        // the list, where the comparisons in the tests notice it.
        const size_t expected = clicks.size() + 2;
        return handleEventsUntil([&] {
            while (const auto change = driver.popButtonChange()) {
                clicks.push_back(*change);
            }
            return clicks.size() >= expected;
        });
    }

    orvix::PointerState pointer() {
        orvix::PointerState state;
        driver.readPointerState(state.x, state.y, state.pressed);
        return state;
    }

    void fill(int x1, int y1, int x2, int y2, uint32_t color) {
        // Corners are inclusive, and the temporary vector lives until blit returns.
        driver.blit(x1, y1, x2, y2, std::vector<uint32_t>((x2 - x1 + 1) * (y2 - y1 + 1), color).data());
    }

    [[nodiscard]] bool showsEventually(int x, int y, uint32_t color) {
        // Takes a new capture on each pass, in window pixels, not GUI pixels.
        return handleEventsUntil([&] { return window->capture().at(x, y) == color; });
    }

    orvix::GlfwGUIDriver driver;
    std::optional<DesktopWindow> window;
};

TEST_F(GlfwGUIDriverTest, ShowsTheBufferEnlargedAndTintedByTheBrightness) {
    fill(0, 0, 799, 479, 0xFF2040C0);
    fill(0, 0, 99, 49, 0xFFC08020);
    // Waits for the colour drawn second, so the picture holds both rectangles.
    ASSERT_TRUE(showsEventually(0, 0, 0xFFC08020));

    const auto picture = window->capture();
    ASSERT_EQ(picture.width, 1200);
    ASSERT_EQ(picture.height, 720);
    // The small rectangle of 100 by 50 GUI pixels ends at 150 by 75 in the window. The samples lie
    // two or three pixels off that edge, on either side.
    EXPECT_EQ(picture.at(147, 72), 0xFFC08020);
    EXPECT_EQ(picture.at(152, 72), 0xFF2040C0);
    EXPECT_EQ(picture.at(147, 77), 0xFF2040C0);
    EXPECT_EQ(picture.at(1199, 0), 0xFF2040C0);

    driver.setBrightness(0.5f);
    // Half of C0, 80 and 20 is 60, 40 and 10. The tint applies to the display only: the buffer
    // keeps its colour.
    EXPECT_TRUE(showsEventually(0, 0, 0xFF604010));
    EXPECT_EQ(driver.getBrightness(), 0.5f);
    EXPECT_EQ(driver.data()[0], 0xFFC08020);
}

TEST_F(GlfwGUIDriverTest, RepaintsAWindowThatWasOffScreen) {
    fill(0, 0, 799, 479, 0xFF2040C0);
    ASSERT_TRUE(showsEventually(5, 5, 0xFF2040C0));
    // Nothing is drawn after this, so the driver has to bring the picture back from its buffer.
    DesktopWindow::xdotool(std::string("search --name '") + TITLE + "' windowunmap --sync %1 windowmap --sync %1");
    EXPECT_TRUE(showsEventually(5, 5, 0xFF2040C0));
}

TEST_F(GlfwGUIDriverTest, ResizesTheGuiWithTheWindowUnlessNoPixelIsLeft) {
    std::vector<std::pair<int, int>> sizes;
    driver.setResizeCallback([&](int width, int height) { sizes.emplace_back(width, height); });

    // A width of 1 times 2/3 leaves no GUI pixel, so this size must not be reported.
    window->resize(1, 300);
    window->resize(1000, 700);
    ASSERT_TRUE(handleEventsUntil([&] { return !sizes.empty(); }));
    // 1000 * 2 / 3 is 666 and 700 * 2 / 3 is 466, both rounded down.
    EXPECT_THAT(sizes, ElementsAre(Pair(666, 466)));

    // Reaches beyond the new size and is clipped; what remains includes the last pixel, which the
    // window shows at 999, 699.
    fill(656, 456, 799, 479, 0xFF10E010);
    EXPECT_TRUE(showsEventually(999, 699, 0xFF10E010));
}

TEST_F(GlfwGUIDriverTest, ReportsThePointerInGuiPixelsAndInsideTheGui) {
    ASSERT_TRUE(movesPointerTo(600, 360, 400, 240));
    DesktopWindow::xdotool("mousedown 1");
    // The target lies outside the 1200 by 720 window. While a button is held, X goes on sending
    // motion to the window, and the driver limits the position to the last GUI pixel.
    EXPECT_TRUE(movesPointerTo(1300, 800, 799, 479));
    EXPECT_TRUE(pointer().pressed);
    DesktopWindow::xdotool("mouseup 1");
    EXPECT_TRUE(handleEventsUntil([&] { return !pointer().pressed; }));
}

TEST_F(GlfwGUIDriverTest, KeepsALeftClickThatIsOverBeforeItIsRead) {
    window->moveMouse(30, 60);
    // The right click comes first and must leave no entry in the queue.
    DesktopWindow::xdotool("click 3 click 1");
    ASSERT_TRUE(movesPointerTo(300, 300, 200, 200));

    // Window position 30, 60 is 20, 40 in the GUI. The changes carry the place of the click,
    // although the pointer has moved on to 200, 200.
    EXPECT_THAT(driver.popButtonChange(), Optional(FieldsAre(20, 40, true)));
    EXPECT_THAT(driver.popButtonChange(), Optional(FieldsAre(20, 40, false)));
    EXPECT_FALSE(driver.popButtonChange());
}

TEST_F(GlfwGUIDriverTest, PlacesAClickOnTheTopLeftPixelThere) {
    // GLFW drops a motion event that ends on the window's top-left pixel: the click there must not land where
    // the pointer was reported last.
    std::vector<orvix::PointerState> clicks;
    // From the middle, from right beside the corner, and from the far end, where 1197, 717 becomes
    // 798, 478.
    const std::pair<int, int> starts[] = {{300, 300}, {2, 2}, {1197, 717}};
    for (const auto& [x, y] : starts) {
        const int guiX = x * 2 / 3;
        const int guiY = y * 2 / 3;
        clicks.clear();
        ASSERT_TRUE(movesPointerTo(x, y, guiX, guiY));
        ASSERT_TRUE(clickInto(clicks));
        // Doesn't wait for the pointer here, as the motion may go unreported; the click that
        // follows is what gets waited for.
        window->moveMouse(0, 0);
        ASSERT_TRUE(clickInto(clicks));
        EXPECT_THAT(clicks, ElementsAre(FieldsAre(guiX, guiY, true), FieldsAre(guiX, guiY, false),
                                        FieldsAre(0, 0, true), FieldsAre(0, 0, false)))
            << "from " << x << ", " << y;
        EXPECT_THAT(pointer(), FieldsAre(0, 0, false));
    }
}

TEST_F(GlfwGUIDriverTest, PlacesEveryClickWhereThePointerIsAroundClicksOnTheTopLeftPixel) {
    // After a click on the top-left pixel GLFW still takes the spot it reported before for the pointer's, and
    // drops a motion back to exactly that spot.
    using Spot = std::pair<int, int>;
    constexpr Spot P{300, 300};
    constexpr Spot Q{600, 360};
    constexpr Spot CORNER{0, 0};
    // The cases run on without a reset, so each starts where the one before left the pointer. The
    // second click on P in the first case checks that the position stays right after the return.
    const std::pair<const char*, std::vector<Spot>> orders[] = {
        {"back to the spot before", {P, CORNER, P, P}},
        {"on to another spot", {P, CORNER, Q}},
        {"twice on the corner", {CORNER, CORNER}},
    };
    // Once with the window in the corner of the screen and once away from it, so that window and
    // screen coordinates differ.
    for (const Spot& place : {Spot{0, 0}, Spot{200, 150}}) {
        DesktopWindow::xdotool(
            platform::formatString("search --name '%s' windowmove --sync %%1 %d %d", TITLE, place.first, place.second));
        for (const auto& [name, spots] : orders) {
            std::vector<orvix::PointerState> clicks;
            std::vector<testing::Matcher<orvix::PointerState>> expected;
            for (const auto& [x, y] : spots) {
                window->moveMouse(x, y);
                ASSERT_TRUE(clickInto(clicks)) << name;
                expected.push_back(FieldsAre(x * 2 / 3, y * 2 / 3, true));
                expected.push_back(FieldsAre(x * 2 / 3, y * 2 / 3, false));
            }
            EXPECT_THAT(clicks, ElementsAreArray(expected))
                << name << ", window at " << place.first << ", " << place.second;
            // The last entry is a release, so the pointer must rest on the last spot with the
            // button up.
            EXPECT_THAT(pointer(), expected.back()) << name;
        }
    }
}

TEST_F(GlfwGUIDriverTest, HandsOutTheLastWheelStepOnce) {
    // X numbers the wheel's buttons: 4 is up, 5 is down and 6 is sideways. The last step counts,
    // and a sideways one leaves 0.
    const std::pair<const char*, int> cases[] = {{"click 4", 1}, {"click 4 click 5", -1}, {"click 4 click 6", 0}};
    int mark = 0;
    window->moveMouse(3, 3);
    for (const auto& [buttons, direction] : cases) {
        DesktopWindow::xdotool(buttons);
        mark += 20;
        // Each round needs a new target, or the wait could end before the wheel was handled. For
        // mark 20 the window position is 31, and 31 * 2 / 3 is 20 again.
        ASSERT_TRUE(movesPointerTo(mark * 3 / 2 + 1, 31, mark, 20));
        EXPECT_EQ(driver.getWheelDirection(), direction) << buttons;
        EXPECT_EQ(driver.getWheelDirection(), 0);
    }
}

TEST_F(GlfwGUIDriverTest, QueuesTextBackspaceAndTheMainEnterKeyWhileWanted) {
    window->moveMouse(3, 3);
    DesktopWindow::xdotool("key x BackSpace Return");
    // Makes sure the first keys were handled while unwanted; otherwise they could still arrive
    // after the switch below.
    ASSERT_TRUE(movesPointerTo(600, 360, 400, 240));

    driver.setWantKeyInput(true);
    DesktopWindow::xdotool("key a shift+b BackSpace KP_Enter Left Return");
    ASSERT_TRUE(movesPointerTo(300, 300, 200, 200));

    std::string keys;
    while (const uint32_t key = driver.popKeyPress()) {
        keys += static_cast<char>(key);
    }
    // The keypad's Enter and the arrow key leave nothing in the queue.
    EXPECT_EQ(keys, "aB\b\n");
}

TEST_F(GlfwGUIDriverTest, ServesTheClipboardToOtherThreadsWhileTheWindowIsOpen) {
    const auto readFromAnotherThread = [&] {
        auto text = std::async(std::launch::async, platform::getClipboardContent);
        // The other thread is blocked until this one handles events, so a plain get() here would
        // wait in vain.
        EXPECT_TRUE(
            handleEventsUntil([&] { return text.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        return text.get();
    };
    EXPECT_EQ(readFromAnotherThread(), "");
    glfwSetClipboardString(nullptr, "Lübeck 🛩");
    EXPECT_EQ(readFromAnotherThread(), "Lübeck 🛩");
    // From here on the caller gets the refusal instead of the text.
    driver.onQuit();
    EXPECT_EQ(readFromAnotherThread(), "No clipboard access");
}

TEST_F(GlfwGUIDriverTest, ClosesOnThePassAfterTheRequestAndReopensWithItsPicture) {
    // Starts after SetUp, so the creation of the first window isn't among the lines.
    test::LogCapture log;
    fill(0, 0, 799, 479, 0xFF2040C0);
    EXPECT_TRUE(driver.handleEvents());
    // Only a request: the window stays until the next handleEvents, which closes it and returns
    // false. Asking again without a window does nothing, so the shutdown is logged once.
    driver.killWindow();
    EXPECT_TRUE(driver.hasWindow());
    EXPECT_FALSE(driver.handleEvents());
    EXPECT_FALSE(driver.hasWindow());
    driver.killWindow();
    EXPECT_FALSE(driver.handleEvents());

    driver.createWindow("Second window");
    window.emplace("Second window");
    // No new drawing took place: the picture comes from the buffer, which outlives the window.
    EXPECT_TRUE(showsEventually(5, 5, 0xFF2040C0));
    EXPECT_THAT(log.lines(),
                ElementsAre("v: Shutting down GLFW", "v: Creating GLFW window 'Second window', dimensions 800x480"));
}

TEST(GlfwGUIDriverFailure, ReportsAWindowThatCannotBeMade) {
    orvix::GlfwGUIDriver driver;
    // GLFW refuses to create a window without any area.
    driver.init(0, 0);
    EXPECT_THAT([&] { driver.createWindow(TITLE); },
                ThrowsMessage<std::runtime_error>(StrEq("Couldn't create GLFW window")));
    EXPECT_FALSE(driver.handleEvents());
}

TEST(GlfwGUIDriverFailure, ReportsAMissingDisplay) {
    // Kept as a copy, because the environment is changed next, and put back for the tests that
    // follow in this process.
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    EXPECT_THAT([] { orvix::GlfwGUIDriver().init(800, 480); },
                ThrowsMessage<std::runtime_error>(StrEq("Couldn't initialize GLFW")));
    setenv("DISPLAY", display.c_str(), 1);
}

} // namespace

// The whole stack: widgets drawn by the GUI thread into a real window and worked with real input.
#include "gui/GlfwGUIDriver.h"
#include "gui/LVGLToolkit.h"
#include "gui/support/Desktop.h"
#include "gui/support/ScreenContent.h"
#include "gui/widgets/Checkbox.h"
#include "gui/widgets/Keyboard.h"
#include "gui/widgets/List.h"
#include "gui/widgets/PixMap.h"
#include "gui/widgets/Slider.h"
#include "gui/widgets/TabGroup.h"
#include "gui/widgets/Window.h"
#include "libimg/Image.h"
#include "support/Process.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

namespace {

using namespace orvix;
using Symbol = Widget::Symbol;

constexpr const char* TITLE = "Orvix widget test";
constexpr uint32_t GREEN = 0xFF20C040;
// GREEN with each colour channel halved and alpha kept: 0x20 becomes 0x10, 0xC0 becomes 0x60 and
// 0x40 becomes 0x20.
constexpr uint32_t HALF_GREEN = 0xFF106020;

class WidgetsInWindow : public testing::Test {
protected:
    // The screen is built in a deferred task, so the window's events must be handled here until
    // that task has run and the driver asks for key input. A test that typed earlier could lose
    // its keys.
    void SetUp() override {
        toolkit.createNativeWindow(TITLE);
        toolkit.executeLater([this] {
            buildScreen();
            built = true;
        });
        ASSERT_TRUE(handleEventsUntil([&] { return built && driver->wantsKeyInput(); }));
    }

    void TearDown() override { toolkit.destroyNativeWindow(); }

    // Handles events before each look at the condition, because the conditions wait for effects of
    // those events. If handleEvents returns false, the condition is not evaluated and that attempt
    // counts as failed.
    [[nodiscard]] bool handleEventsUntil(const std::function<bool()>& condition) {
        return test::eventually([&] { return driver->handleEvents() && condition(); });
    }

    // Stores the widget in the fixture, so callers may drop the returned pointer without the
    // widget vanishing from the screen.
    template <typename T, typename... Args>
    std::shared_ptr<T> add(const std::shared_ptr<Widget>& parent, test::Point position, Args&&... args) {
        auto widget = std::make_shared<T>(parent, std::forward<Args>(args)...);
        widget->setPosition(position.x, position.y);
        widgets.push_back(widget);
        return widget;
    }

    void buildScreen() {
        const auto tabs = add<TabGroup>(toolkit.screen(), {0, 0});
        const auto window = std::make_shared<Window>(tabs->addTab(tabs, "Widgets"), "Every kind");
        tabs->addTab(tabs, "Empty");
        window->setOnClose(nullptr);
        window->addSymbol(Symbol::GPS, nullptr)->setToggleState(true);

        const auto list = add<List>(window, {10, 5});
        list->setDimensions(220, 150);
        list->add("Charts", Symbol::DIRECTORY, 0);
        list->add("EDHL.pdf", Symbol::FILE, 1);
        add<Checkbox>(window, {240, 70}, "Show FPS")->setChecked(true);
        add<Slider>(window, {240, 120}, 10, 100)->setValue(55);
        add<Button>(window, {660, 5}, img::Image(48, 48, 0xFF4080FF), "Maps", 100);
        add<Button>(window, {680, 115}, Symbol::HOME);

        const auto dim = add<Button>(window, {240, 5}, "Dim");
        dim->setCallback([this](const Button&) { toolkit.setBrightness(0.5f); });
        // Measured after the button has its position. The value is in GUI coordinates, which the
        // test scales to window pixels.
        dimButton = test::screenAreaOf(dim->obj()).center();

        const auto pixMap = add<PixMap>(window, {500, 70});
        pixMap->draw(image);
        picture = test::screenAreaOf(pixMap->obj()).center();

        const auto textArea = add<TextArea>(window, {340, 5}, "ED");
        textArea->setMultiLine(false);
        const auto keyboard = std::make_shared<Keyboard>(window, textArea);
        // The raw pointer stays valid because add() has put the text area into widgets. The field
        // starts as "ED"; the keys h, x, BackSpace and l turn it into "EDhl" before Return
        // triggers this action.
        keyboard->setOnOk([this, field = textArea.get()] { enteredCode = field->getText() == "EDhl"; });
        widgets.push_back(keyboard);
    }

    std::shared_ptr<GlfwGUIDriver> driver = std::make_shared<GlfwGUIDriver>();
    LVGLToolkit toolkit{driver};
    img::Image image{120, 80, GREEN};
    // Declared after toolkit and image, hence destroyed before them: the picture widget goes
    // before the pixels it was given.
    std::vector<std::shared_ptr<Widget>> widgets;
    test::Point dimButton;
    test::Point picture;
    // Set last in the build task and atomic, so a test thread that reads true also sees the plain
    // points written by buildScreen.
    std::atomic<bool> built{false};
    std::atomic<bool> enteredCode{false};
};

TEST_F(WidgetsInWindow, AreShownAndTakeRealKeysAndClicks) {
    const test::DesktopWindow window(TITLE);
    // One GUI pixel covers one and a half window pixels, so 100 maps to 150. Multiplying first
    // matters, as 3 / 2 alone would be 1 in integers.
    const auto pictureColor = [&] { return window.capture().at(picture.x * 3 / 2, picture.y * 3 / 2); };
    ASSERT_TRUE(handleEventsUntil([&] { return pictureColor() == GREEN; }));

    // Only moves the pointer. The click follows after the snapshot, which therefore shows the
    // screen at full brightness.
    window.moveMouse(dimButton.x * 3 / 2, dimButton.y * 3 / 2);
    test::DesktopWindow::xdotool("key h x BackSpace l Return");
    EXPECT_TRUE(handleEventsUntil([&] { return enteredCode.load(); }));

    const test::Frame screenshot = window.capture();
    test::saveSnapshot("gui_window", screenshot.pixels.data(), screenshot.width, screenshot.height);

    test::DesktopWindow::xdotool("click 1");
    EXPECT_TRUE(handleEventsUntil([&] { return pictureColor() == HALF_GREEN; }));
}

} // namespace

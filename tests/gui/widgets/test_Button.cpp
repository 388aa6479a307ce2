/*
 * Exercises buttons through simulated input and through the pixels they produce. Widgets are
 * touched inside gui.run, while clicks, drags and frame grabs are issued from the test body.
 * Callbacks leave their traces in local vectors or in the fixture's calls list, which are compared
 * once the input is done.
 */
#include "gui/GuiTest.h"
#include "gui/widgets/Button.h"
#include "libimg/Image.h"

namespace {

using namespace orvix;
using testing::Contains;
using testing::ElementsAre;

using ButtonTest = test::GuiTest;

constexpr uint32_t GREEN = 0xFF00C000;

TEST_F(ButtonTest, CallsBackWithItselfForAClickButNotForAPressThatEndsElsewhere) {
    const auto button = gui.make<Button>(gui.screen(), "Go");
    std::vector<const Button*> clicked;
    gui.run([&] { button->setCallback([&](const Button& source) { clicked.push_back(&source); }); });
    // Pressed on the button but released at (400, 400), so it must leave no entry; the single one
    // expected comes from the click below.
    gui.drag(gui.find("Go").center(), {400, 400});
    gui.click("Go");
    EXPECT_THAT(clicked, ElementsAre(button.get()));
}

TEST_F(ButtonTest, ACallbackMayReplaceItself) {
    const auto button = gui.make<Button>(gui.screen(), "Go");
    gui.run([&] {
        // The closure calls its captured first after it has replaced itself, so the button must
        // keep the running callback alive until it returns.
        button->setCallback([&, first = note("first")](const Button&) {
            button->setCallback(note("second"));
            first();
        });
    });
    gui.click("Go");
    gui.click("Go");
    EXPECT_THAT(calls, ElementsAre("first", "second"));
}

TEST_F(ButtonTest, FitsItsTextOnTheChosenAxes) {
    gui.run([&] {
        Button button(gui.screen(), "Go");
        const int width = button.getWidth();
        const int height = button.getHeight();
        EXPECT_GT(Button(gui.screen(), "Go around").getWidth(), width);

        // A fitted axis ignores setDimensions: (false, true) gives 300 by the text's height,
        // (true, false) the text's width by 200.
        for (const auto& [horizontal, vertical] : {std::pair(false, true), std::pair(true, false)}) {
            button.setFit(horizontal, vertical);
            button.setDimensions(300, 200);
            EXPECT_EQ(button.getWidth(), horizontal ? width : 300);
            EXPECT_EQ(button.getHeight(), vertical ? height : 200);
        }
    });
}

TEST_F(ButtonTest, ShowsItsPictureAboveItsTextOnATransparentBody) {
    const uint32_t background = gui.pixel({0, 0});
    const auto button = gui.make<Button>(gui.screen(), img::Image(40, 30, GREEN), "Map", 100);
    const test::Area text = gui.find("Map");
    const test::Frame frame = gui.frame();
    EXPECT_EQ(gui.areaOf(*button).width, 100);
    // All 1200 pixels of the picture must appear, neither scaled nor covered by text.
    EXPECT_EQ(std::count(frame.pixels.begin(), frame.pixels.end(), GREEN), 40 * 30);
    // The picture is 40 wide and centred in 100, so it spans x 30 to 69: x = 50 hits it, while x =
    // 15 hits the body beside it, where the background shows through.
    EXPECT_EQ(frame.at(50, text.y - 20), GREEN);
    EXPECT_EQ(frame.at(15, text.y - 20), background);

    gui.run([&] {
        const auto fittedWidth = [&](int pictureWidth) {
            return Button(gui.screen(), img::Image(pictureWidth, 30, GREEN), "Map", -1).getWidth();
        };
        // A width of -1 asks for a fitted button. Subtracting two such widths cancels the padding
        // and leaves the 300 - 200 = 100 pixels of picture.
        EXPECT_EQ(fittedWidth(300) - fittedWidth(200), 100);
        EXPECT_EQ(Button(gui.screen(), img::Image(), "No icon", 100).getWidth(), 100);
    });
}

TEST_F(ButtonTest, ASymbolIsWhiteAndGetsSideBordersWhilePressed) {
    const uint32_t background = gui.pixel({0, 0});
    const auto area = gui.areaOf(*gui.make<Button>(gui.screen(), Symbol::HOME));
    const test::Point middle = area.center();
    // Tells for the left, right, top and bottom edge, in this order, whether its middle pixel
    // differs from the background.
    const auto drawnEdges = [&] {
        const test::Frame frame = gui.frame();
        return std::vector{frame.at(0, middle.y) != background, frame.at(area.width - 1, middle.y) != background,
                           frame.at(middle.x, 0) != background, frame.at(middle.x, area.height - 1) != background};
    };
    EXPECT_THAT(gui.frame().pixels, Contains(0xFFFFFFFF));
    EXPECT_THAT(drawnEdges(), ElementsAre(false, false, false, false));
    gui.press(middle);
    EXPECT_THAT(drawnEdges(), ElementsAre(true, true, false, false));
    gui.release();
}

TEST_F(ButtonTest, ShowsItsToggleStateAlsoWhenSetFromItsOwnCallback) {
    const auto button = gui.make<Button>(gui.screen(), "Track");
    // The state is set while the click is still being handled; whatever the button does after the
    // callback must not undo it.
    gui.run([&] { button->setCallback([&](const Button&) { button->setToggleState(true); }); });
    const auto released = gui.frame().pixels;
    gui.click("Track");
    EXPECT_FALSE(gui.frame().pixels == released);
    gui.run([&] { button->setToggleState(false); });
    EXPECT_TRUE(gui.frame().pixels == released);
}

} // namespace

/*
 * Checks when a label redraws, how it shortens long text and when it reads colour commands.
 */
#include "gui/GuiTest.h"
#include "gui/widgets/Label.h"
#include "lvgl/lvgl.h"

namespace {

using namespace orvix;
using testing::ElementsAre;

using LabelTest = test::GuiTest;

TEST_F(LabelTest, RedrawsOnlyForAChangedText) {
    const auto label = gui.make<Label>(gui.screen(), "60 FPS");
    // Lets the first drawing finish, so that the count taken next is a stable baseline.
    gui.settle();
    const int blits = gui.driver().blitCount();
    gui.run([&] {
        label->setText("60 FPS");
        // 59.7 is rounded to "60 FPS", the text already shown, so neither of these calls may cause
        // a blit.
        label->setTextFormatted("%.0f FPS", 59.7);
    });
    gui.settle();
    EXPECT_EQ(gui.driver().blitCount(), blits);

    gui.run([&] { label->setTextFormatted("%d%% of %s", 5, "fuel"); });
    gui.settle();
    EXPECT_GT(gui.driver().blitCount(), blits);
    EXPECT_THAT(gui.visibleTexts(), ElementsAre("5% of fuel"));
}

TEST_F(LabelTest, WrapsOrCutsALongText) {
    // Wrapping breaks the line before "land", with or without the space kept; otherwise the text
    // is cut and ends in three dots.
    const std::pair<bool, const char*> cases[] = {{true, "Cleared to ?\nland"}, {false, "Clear.*\\.\\.\\."}};
    gui.run([&] {
        for (const auto& [wrap, pattern] : cases) {
            Label label(gui.screen(), "Cleared to land");
            label.setLongMode(wrap);
            label.setDimensions(110, 27);
            EXPECT_THAT(lv_label_get_shown_text(label.obj()), testing::MatchesRegex(pattern));
        }
    });
}

TEST_F(LabelTest, ObeysColourCommandsOnlyWhenAllowed) {
    // While colours are not allowed the command is plain text, so no pure red may appear in the
    // frame.
    const auto label = gui.make<Label>(gui.screen(), "#FF0000 WARNING#");
    EXPECT_THAT(gui.frame().pixels, testing::Not(testing::Contains(0xFFFF0000)));
    gui.run([&] { label->setAllowColors(true); });
    EXPECT_THAT(gui.frame().pixels, testing::Contains(0xFFFF0000));
}

} // namespace

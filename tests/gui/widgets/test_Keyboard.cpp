/*
 * Types on the on-screen keyboard and checks what arrives in the text area it is attached to. Keys
 * are found by the text they show, so the helpers work with whichever layout is active. The layout
 * test reads the keys back as one string, which works because the text area is empty there.
 */
#include "gui/GuiTest.h"
#include "gui/widgets/Keyboard.h"
#include "lvgl/lvgl.h"

namespace {

using namespace orvix;
using testing::ElementsAre;

class KeyboardTest : public test::GuiTest {
protected:
    void pressKeys(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            // Typed letters also show up in the text area, so a label can match twice; the key is
            // the last match. The search is repeated for each key because a press may switch the
            // layout.
            gui.click(gui.findAll(key).back().center());
        }
    }

    std::string text() {
        return gui.run([&] { return textArea->getText(); });
    }

    // All keys, row by row.
    std::string layout() {
        std::string keys;
        for (const std::string& key : gui.visibleTexts()) {
            keys += key;
        }
        return keys;
    }

    std::shared_ptr<TextArea> textArea = gui.make<TextArea>(gui.screen(), "");
    // Must follow textArea, which its initializer uses.
    std::shared_ptr<Keyboard> keyboard = gui.make<Keyboard>(gui.screen(), textArea);
};

TEST_F(KeyboardTest, EditsItsTarget) {
    // The text goes "a", "ax", "a", "ac"; the cursor then steps before the c, "ABC" switches to
    // capitals, and B lands in between.
    pressKeys({"a", "x", LV_SYMBOL_BACKSPACE, "c", LV_SYMBOL_LEFT, "ABC", "B"});
    EXPECT_EQ(text(), "aBc");
}

TEST_F(KeyboardTest, OkAndCloseRunTheirActionsAndLeaveItAttached) {
    gui.run([&] {
        EXPECT_FALSE(keyboard->hasOkAction());
        keyboard->setOnOk(note("ok"));
        keyboard->setOnCancel(note("cancel"));
        EXPECT_TRUE(keyboard->hasOkAction());
    });
    // The letters after each action key prove that the keyboard still writes to its target.
    pressKeys({LV_SYMBOL_CLOSE, "a", LV_SYMBOL_OK, "b"});
    EXPECT_THAT(calls, ElementsAre("cancel", "ok"));
    EXPECT_EQ(text(), "ab");
}

TEST_F(KeyboardTest, OffersANumericLayoutAndOneWithoutEnter) {
    gui.run([&] { keyboard->setNumericLayout(); });
    EXPECT_EQ(layout(), "+-1234567890., " LV_SYMBOL_BACKSPACE LV_SYMBOL_LEFT LV_SYMBOL_RIGHT LV_SYMBOL_OK);
    EXPECT_GT(gui.find(",").y, gui.find(".").y);

    // Also leaves the numeric layout: the letters are back, without an Enter key.
    gui.run([&] { keyboard->hideEnterKey(); });
    EXPECT_EQ(layout(), "1#qwertyuiop" LV_SYMBOL_BACKSPACE "ABCasdfghjkl_-zxcvbnm.,:" LV_SYMBOL_CLOSE LV_SYMBOL_LEFT
                        " " LV_SYMBOL_RIGHT LV_SYMBOL_OK);
}

TEST_F(KeyboardTest, AOneLineTargetTakesNoLineBreak) {
    gui.run([&] { textArea->setMultiLine(false); });
    // The break is dropped while the target has one line, giving "ab"; the later one is kept.
    gui.type("a\nb");
    gui.run([&] { textArea->setMultiLine(true); });
    gui.type("\nc");
    EXPECT_EQ(text(), "ab\nc");
}

} // namespace

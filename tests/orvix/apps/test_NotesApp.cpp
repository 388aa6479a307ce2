/*
 * Works the Notes app through the gui and reads the outcome back as pixel colours and shown text.
 * The tests depend on the keyboard symbol stepping through three modes: drawing, text with the
 * keyboard, text alone, then drawing again. Drawing and text are kept apart, so a test may change
 * one and look at the other after switching.
 */
#include "orvix/support/TabletTest.h"
#include "platform/Platform.h"

using test::Point;

namespace {

constexpr uint32_t INK = 0x000000;
constexpr uint32_t SHEET = 0xFFFFFF;
const char* const NO_ACCESS = "No clipboard access";

class NotesAppTest : public test::TabletTest {
protected:
    // The reader is set through a free function, so one left behind would carry over into the next
    // test.
    ~NotesAppTest() override { platform::setClipboardReader(nullptr); }

    void startNotes() {
        start();
        gui->click("Notes");
    }

    // The mask drops the top byte, so 0xFFFFFFFF compares equal to SHEET.
    uint32_t colorAt(Point point) { return gui->pixel(point) & 0xFFFFFF; }

    // A point of the title-bar symbol's background, which shows whether it is toggled.
    uint32_t keyboardSymbolLook() {
        const test::Area symbol = gui->find(Symbol::KEYBOARD);
        return colorAt({symbol.x - 6, symbol.y});
    }

    // Expects the drawing mode, from which one click brings up the keyboard; from the keyboard
    // mode the same click would hide it.
    void typeIntoTheNote(const std::string& text) {
        gui->click(Symbol::KEYBOARD);
        gui->type(text);
    }
};

TEST_F(NotesAppTest, DrawsInBlackAlongADragAndNotForAClick) {
    startNotes();
    EXPECT_EQ(colorAt({400, 300}), SHEET);
    gui->drag({300, 300}, {500, 300});
    for (int x : {300, 350, 400, 450, 500}) {
        EXPECT_EQ(colorAt({x, 300}), INK) << x;
    }
    // Two pixels below the line and one pixel before its start stay blank, so the line is thin and
    // does not overshoot.
    EXPECT_EQ(colorAt({400, 302}), SHEET);
    EXPECT_EQ(colorAt({299, 300}), SHEET);
    gui->snapshot("notes-drawing");

    gui->click(Point{400, 350});
    EXPECT_EQ(colorAt({400, 350}), SHEET);

    // Held without moving: one dot.
    gui->press({400, 380});
    // This move, though it goes nowhere, is what draws the dot; the plain click above left its
    // pixel blank.
    gui->moveTo({400, 380});
    gui->release();
    EXPECT_EQ(colorAt({400, 380}), INK);
    EXPECT_EQ(colorAt({401, 380}), SHEET);
}

TEST_F(NotesAppTest, AMoveOffTheSheetIsIgnoredAndTheLineGoesOnFromTheLastPointOnIt) {
    startNotes();
    gui->press({300, 250});
    // The sheet does not reach up to y = 5. Were this move followed, the line would pass through
    // (300, 200); instead it runs straight from (300, 250) to (400, 250).
    gui->moveTo({300, 5});
    gui->moveTo({400, 250});
    gui->release();
    EXPECT_EQ(colorAt({350, 250}), INK);
    EXPECT_EQ(colorAt({300, 200}), SHEET);
}

TEST_F(NotesAppTest, TheModesCycleAndKeepTheText) {
    startNotes();
    const uint32_t untoggled = keyboardSymbolLook();
    typeIntoTheNote("CLEARED FL120");
    EXPECT_TRUE(gui->shows("CLEARED FL120"));
    // The typed text has no small q, so finding one means that the keys are on screen.
    EXPECT_FALSE(gui->findAll("q").empty());
    const uint32_t toggled = keyboardSymbolLook();
    EXPECT_NE(toggled, untoggled);
    gui->snapshot("notes-keyboard");

    gui->click(Symbol::KEYBOARD);
    EXPECT_TRUE(gui->shows("CLEARED FL120"));
    EXPECT_TRUE(gui->findAll("q").empty());
    // The symbol looks the same in both text modes; only the keys tell them apart.
    EXPECT_EQ(keyboardSymbolLook(), toggled);

    gui->click(Symbol::KEYBOARD);
    EXPECT_FALSE(gui->shows("CLEARED"));
    EXPECT_EQ(colorAt({400, 300}), SHEET);
    EXPECT_EQ(keyboardSymbolLook(), untoggled);

    gui->click(Symbol::KEYBOARD);
    EXPECT_TRUE(gui->shows("CLEARED FL120"));
    gui->type(" RWY 07");
    gui->click(Symbol::HOME);
    gui->click("Notes");
    // No click on the keyboard symbol was needed after coming back, so the mode outlasts leaving
    // the app as well as the text.
    EXPECT_TRUE(gui->shows("CLEARED FL120 RWY 07"));
}

TEST_F(NotesAppTest, TheKeyboardsCloseKeyEmptiesTheText) {
    startNotes();
    typeIntoTheNote("CLEARED FL120");
    gui->click(Symbol::CLOSE, 1);
    EXPECT_FALSE(gui->shows("CLEARED"));
    EXPECT_FALSE(gui->findAll("q").empty());
    gui->click(Symbol::KEYBOARD);
    EXPECT_FALSE(gui->shows("CLEARED"));
}

TEST_F(NotesAppTest, CopyTakesTheClipboardIntoTheTextOrWipesTheDrawing) {
    startNotes();
    gui->drag({300, 300}, {500, 300});
    gui->click(Symbol::COPY);
    EXPECT_EQ(colorAt({400, 300}), SHEET);
    // Drawn again after the wipe, for the check at the end of the test.
    gui->drag({300, 300}, {500, 300});

    // The order matters: each row's gone text is what the row before it put there. In the second
    // round the first row follows the empty clipboard.
    const struct {
        const char* clipboard; // none: it cannot be read
        const char* shown;
        const char* gone;
    } cases[] = {
        {"QNH 1013", "QNH 1013", NO_ACCESS},
        {nullptr, NO_ACCESS, "QNH 1013"},
        {"", nullptr, NO_ACCESS},
    };
    typeIntoTheNote("CLEARED FL120");
    for (const char* mode : {"with keyboard", "text only"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(mode);
            // An empty string is not a null pointer, so the last row has a readable clipboard with
            // nothing in it, which empties the text without the message.
            if (c.clipboard) {
                platform::setClipboardReader([text = std::string(c.clipboard)] { return text; });
            } else {
                platform::setClipboardReader(nullptr);
            }
            gui->click(Symbol::COPY);
            EXPECT_FALSE(gui->shows("CLEARED"));
            EXPECT_FALSE(gui->shows(c.gone));
            if (c.shown) {
                EXPECT_TRUE(gui->shows(c.shown));
            }
        }
        gui->click(Symbol::KEYBOARD);
    }
    // Back to the drawing, which the copies into the text left alone.
    EXPECT_EQ(colorAt({400, 300}), INK);
}

// The clipboard may bring malformed UTF-8, which shows one unknown character for each such byte.
TEST_F(NotesAppTest, MalformedTextFromTheClipboardStaysAsItShows) {
    startNotes();
    platform::setClipboardReader([] { return std::string("\xE2\x82 \xAC"); });
    gui->click(Symbol::KEYBOARD);
    gui->click(Symbol::COPY);
    // Taking the blank away must not join the bytes around it into a euro sign with the cursor inside it.
    gui->click(Symbol::LEFT);
    // The cursor stands before the last bad byte, so the backspace takes the blank and X lands
    // between the second and third unknown characters.
    gui->type("\bX");
    EXPECT_TRUE(gui->shows("\uFFFD\uFFFDX\uFFFD"));
    EXPECT_FALSE(gui->shows("\xE2\x82X\xAC"));
    gui->snapshot("notes-malformed-text");
}

} // namespace

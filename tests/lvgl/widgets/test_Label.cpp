/*
 * Checks how a label sizes, breaks, cuts and colours its text. The shown text is what appears
 * after breaks, dots and colour commands are applied, while lv_label_get_text keeps returning what
 * was set. Expected sizes come from textWidth and LINE_HEIGHT, so they follow the font.
 */
#include "lvgl/DisplayTest.h"

namespace test {
namespace {

class Label : public DisplayTest {
protected:
    lv_obj_t* label = makeLabel(lv_scr_act(), "");
};

TEST_F(Label, ExpandsWithItsText) {
    lv_label_set_text(label, "one\nand another\n");
    lv_obj_set_size(label, 10, 10);
    // The final line break opens a third, empty line. The size set before has no effect, as the
    // text decides it.
    EXPECT_EQ(coordsOf(label), area(0, 0, textWidth("and another"), 3 * LINE_HEIGHT));
    // The argument points into the label's own text, just past the first line, so the label must
    // not lose the old text before it has taken the new.
    lv_label_set_text(label, lv_label_get_text(label) + 4);
    EXPECT_STREQ(lv_label_get_text(label), "and another\n");
}

TEST_F(Label, BreaksOrCutsWhatIsTooLong) {
    // Digits are all as wide as each other, and the label has room for six.
    const struct {
        lv_label_long_mode_t mode;
        int linesBefore;
        const char* text;
        // Spaces at a break stay on the line that ends, even past its edge. A word too long for a
        // line first moves to the next, then breaks after six digits. Dots need room too: seven
        // digits become four and the dots.
        const char* shown;
        // Breaking fits the height to the text, so 9 lines shrink to 3; with dots the given height
        // stays.
        int linesAfter;
    } cases[] = {
        {LV_LABEL_LONG_BREAK, 1, "000000", "000000", 1},
        {LV_LABEL_LONG_BREAK, 1, "00 00 000 00", "00 00 \n000 00", 2},
        {LV_LABEL_LONG_BREAK, 1, "000000   0", "000000   \n0", 2},
        {LV_LABEL_LONG_BREAK, 1, "000000 \n0", "000000 \n0", 2},
        {LV_LABEL_LONG_BREAK, 1, "0 00000000", "0 \n000000\n00", 3},
        {LV_LABEL_LONG_BREAK, 9, "0\n\n0", "0\n\n0", 3},
        {LV_LABEL_LONG_DOT, 1, "000000", "000000", 1},
        {LV_LABEL_LONG_DOT, 1, "0000000", "0000...", 1},
        {LV_LABEL_LONG_DOT, 1, "0 000000", "0 000...", 1},
        {LV_LABEL_LONG_DOT, 2, "0\n0\n0", "0\n0...", 2},
    };
    for (const auto& c : cases) {
        lv_label_set_long_mode(label, c.mode);
        lv_obj_set_size(label, textWidth("000000"), c.linesBefore * LINE_HEIGHT);
        lv_label_set_text(label, c.text);
        EXPECT_EQ(lv_label_get_shown_text(label), c.shown);
        EXPECT_STREQ(lv_label_get_text(label), c.text);
        EXPECT_EQ(coordsOf(label), area(0, 0, textWidth("000000"), c.linesAfter * LINE_HEIGHT)) << c.text;
    }
}

TEST_F(Label, BreaksSensiblyWithLittleOrNoWidth) {
    lv_label_set_long_mode(label, LV_LABEL_LONG_BREAK);
    lv_label_set_text(label, "Loading now");
    EXPECT_EQ(coordsOf(label), area(0, 0, textWidth("Loading now"), LINE_HEIGHT));

    lv_label_set_text(label, "äö");
    lv_obj_set_width(label, 1);
    // Even 1 pixel leaves one character to a line, and a character of two bytes is not split.
    EXPECT_EQ(lv_label_get_shown_text(label), "ä\nö");
}

TEST_F(Label, ObeysColourCommandsOnlyWhenAllowed) {
    lv_label_set_text(label, "#FF0000 red#");
    EXPECT_EQ(lv_label_get_shown_text(label), "#FF0000 red#");

    lv_label_set_recolor(label, true);
    // A command is a #, six hex digits and a space, and it disappears together with its closing #.
    // Anything else stays as text: #FF00 is too short, and a minus sign is no digit. Outside a
    // colour, ## stands for a single #.
    const std::pair<const char*, const char*> cases[] = {
        {"a #ff0000 b# c", "a b c"}, {"#FF0000 a##00FF00 b#", "ab"},
        {"#FF0000 open", "open"},    {"Gate #3 and ##4", "Gate #3 and #4"},
        {"#FF00", "#FF00"},          {"#-F0000 x", "#-F0000 x"}};
    for (const auto& [text, shown] : cases) {
        lv_label_set_text(label, text);
        EXPECT_EQ(lv_label_get_shown_text(label), shown);
    }
}

TEST_F(Label, DrawsOnTheBaseLineInItsColours) {
    lv_label_set_recolor(label, true);
    lv_label_set_text(label, "#FF0000 E\nE#\nE");
    // The colour lasts across the line break until the closing #, so it covers two lines.
    const uint32_t colors[] = {0xFFFF0000, 0xFFFF0000, styles().bg.text.color.full};
    // The first row below the letters; the lowest bar of the E ends just above it.
    const int baseLine = LINE_HEIGHT - lv_font_roboto_20.base_line;
    for (int line = 0; line < 3; ++line) {
        EXPECT_EQ(pixel(6, line * LINE_HEIGHT + baseLine - 1), colors[line]) << line;
        EXPECT_EQ(pixel(6, line * LINE_HEIGHT + baseLine), styles().bg.body.main_color.full) << line;
    }
}

} // namespace
} // namespace test

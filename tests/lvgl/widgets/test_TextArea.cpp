#include "lvgl/DisplayTest.h"

namespace test {
namespace {

class TextArea : public DisplayTest {
protected:
    bool showsCursor() { return countPixels(coordsOf(field), styles().ta.cursor.body.main_color.full) > 30; }

    // '<' and '>' move the cursor and '-' deletes; anything else is typed.
    void edit(const std::u32string& keys) {
        for (const char32_t key : keys) {
            if (key == '<') {
                lv_ta_cursor_left(field);
            } else if (key == '>') {
                lv_ta_cursor_right(field);
            } else if (key == '-') {
                lv_ta_del_char(field);
            } else {
                lv_ta_add_char(field, lv_txt_unicode_to_encoded(key));
            }
        }
    }
    const lv_obj_t* label() const { return lv_obj_get_child(lv_page_get_scrl(field), nullptr); }

    lv_obj_t* field = placed(lv_ta_create(lv_scr_act(), nullptr), 0, 0, 120, 100);
};

TEST_F(TextArea, EditsWholeCharactersAtTheCursor) {
    const struct {
        const char* start;
        std::u32string keys;
        const char* text;
        uint32_t cursor;
    } cases[] = {
        {"", U"-<>", "", 0},
        {"ab", U">c\n", "abc\n", 4},
        {"ab", U"<<<-x", "xab", 1},
        {"", U"éß€\U0001F600", "éß€\U0001F600", 4},
        {"é€\U0001F600", U"<-<>x", "éx\U0001F600", 2},
        {"a\xC3", U"-", "a", 1},
        {"\xC3\xA9\xA9", U"-", "é", 1},
    };
    for (const auto& c : cases) {
        lv_ta_set_text(field, c.start);
        edit(c.keys);
        EXPECT_STREQ(lv_ta_get_text(field), c.text);
        EXPECT_EQ(lv_ta_get_cursor_pos(field), c.cursor) << c.text;
    }
}

// Each byte of a malformed sequence shows as an unknown character and is kept as one, so that no edit can join
// bytes into another character with the cursor inside it.
TEST_F(TextArea, KeepsMalformedBytesAsTheUnknownCharactersTheyShowAs) {
    const struct {
        const char* start;
        const char* pasted; // at the cursor
        std::u32string keys;
        const char* text;
        uint32_t cursor;
    } cases[] = {
        // Without the blank, E2 82 AC would be a euro sign.
        {"\xE2\x82 \xAC", "", U"<-X", "\uFFFD\uFFFDX\uFFFD", 3},
        // Nor does a paste join the byte before it into an é.
        {"\xC3", "\xA9", U"", "\uFFFD\uFFFD", 2},
        // A true replacement character stays one; an overlong sequence of two bytes is two unknown characters.
        {"\uFFFD\xC0\xAF", "", U"-", "\uFFFD\uFFFD", 2},
    };
    for (const auto& c : cases) {
        lv_ta_set_text(field, c.start);
        EXPECT_EQ(textWidth(lv_ta_get_text(field)), textWidth(c.start)) << c.text;
        lv_ta_add_text(field, c.pasted);
        edit(c.keys);
        EXPECT_STREQ(lv_ta_get_text(field), c.text);
        EXPECT_EQ(lv_ta_get_cursor_pos(field), c.cursor) << c.text;
    }
}

TEST_F(TextArea, OneLineModeRefusesLineBreaks) {
    lv_ta_set_text(field, "a\nb");
    lv_ta_set_one_line(field, true);
    lv_ta_add_text(field, "c\r\nd");
    EXPECT_STREQ(lv_ta_get_text(field), "abcd");
    EXPECT_LT(lv_obj_get_height(field), 2 * LINE_HEIGHT);

    lv_ta_set_one_line(field, false);
    lv_ta_add_char(field, '\n');
    EXPECT_STREQ(lv_ta_get_text(field), "abcd\n");
    EXPECT_EQ(lv_obj_get_height(field), 100);
}

TEST_F(TextArea, TheViewFollowsTheCursor) {
    for (const bool oneLine : {false, true}) {
        lv_ta_set_one_line(field, oneLine);
        for (const char filler : {'0', ' '}) {
            lv_ta_set_text(field, std::string(100, filler).c_str());
            EXPECT_TRUE(showsCursor()) << oneLine << filler;
            for (int i = 0; i < 100; ++i) {
                lv_ta_cursor_left(field);
            }
            EXPECT_TRUE(showsCursor()) << oneLine << filler;
        }
    }
}

TEST_F(TextArea, ALowBoxStillShowsTheWholeLine) {
    lv_ta_set_text(field, "Äg");
    lv_obj_set_height(field, 30);
    EXPECT_TRUE(liesWithin(label(), field));
    EXPECT_EQ(lv_obj_get_height(lv_page_get_scrl(field)), 28); // nothing to scroll
}

TEST_F(TextArea, AClickPutsTheCursorAtTheNearestGap) {
    lv_ta_set_text(field, "000000 0000\n0"); // wraps after the blank
    const int digit = textWidth("0");
    const struct {
        int x, y;
        uint32_t cursor;
    } cases[] = {{-3, 5, 0},     {2 * digit + 2, 5, 2}, {3 * digit - 2, 5, 3}, {95, 5, 6},
                 {digit, 30, 8}, {95, 30, 11},          {95, 90, 13}};
    const lv_area_t text = coordsOf(label());
    for (const auto& c : cases) {
        click({text.x1 + c.x, text.y1 + c.y});
        EXPECT_EQ(lv_ta_get_cursor_pos(field), c.cursor) << c.x << ", " << c.y;
    }
}

} // namespace
} // namespace test

/*
 * Types on the on-screen keyboard by clicking keys by their labels, and compares the text area's
 * content. Keys such as ABC and 1# switch the map, so the order in a list of keys matters: a key
 * can only be clicked while its map is shown. The cursor is found by its colour.
 */
#include "lvgl/DisplayTest.h"

namespace test {
namespace {

class Keyboard : public DisplayTest {
protected:
    Keyboard() { lv_kb_set_ta(keyboard, field); }

    void type(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            clickKey(keyboard, key);
        }
    }

    int cursorPixels(const lv_area_t& region) { return countPixels(region, styles().ta.cursor.body.main_color.full); }

    lv_obj_t* field = lv_ta_create(lv_scr_act(), nullptr);
    lv_obj_t* keyboard = lv_kb_create(lv_scr_act(), nullptr);
};

TEST_F(Keyboard, EditsItsTextArea) {
    EXPECT_EQ(coordsOf(keyboard), area(0, HEIGHT / 2, WIDTH, HEIGHT / 2));
    // In the third case the cursor steps back between a and d, takes b, and steps forward again
    // before e, which gives abde. The second begins with a backspace on an empty text, which does
    // nothing.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"a", " ", "b", LV_SYMBOL_NEW_LINE, "c"}, "a b\nc"},
        {{LV_SYMBOL_BACKSPACE, "a", "b", LV_SYMBOL_BACKSPACE}, "a"},
        {{"a", "d", LV_SYMBOL_LEFT, "b", LV_SYMBOL_RIGHT, "e"}, "abde"},
        {{"ABC", "E", "1#", "7", "#", "abc", "x"}, "E7#x"},
    };
    for (const auto& [keys, expected] : cases) {
        lv_ta_set_text(field, "");
        type(keys);
        EXPECT_STREQ(lv_ta_get_text(field), expected);
    }
}

TEST_F(Keyboard, ACustomMapHasEqualKeysWithTheSameFunctions) {
    const char* const numeric[] = {"1", "2", LV_SYMBOL_BACKSPACE, "ABC", ""};
    lv_kb_set_map(keyboard, numeric);
    lv_area_t first;
    lv_area_t last;
    lv_btnm_get_btn_coords(keyboard, 0, &first);
    lv_btnm_get_btn_coords(keyboard, 3, &last);
    // One pixel of tolerance, as the width need not divide evenly among the keys.
    EXPECT_NEAR(lv_area_get_width(&first), lv_area_get_width(&last), 1);

    // ABC leaves the custom map for the upper-case one, where Q is found.
    type({"1", "2", LV_SYMBOL_BACKSPACE, "ABC", "Q"});
    EXPECT_STREQ(lv_ta_get_text(field), "1Q");
}

TEST_F(Keyboard, OkAndCloseGoToAnOwnHandlerAndChangeNothing) {
    // Static, since the callback below cannot capture, and therefore cleared before use.
    static Events seen;
    seen.clear();
    lv_obj_set_event_cb(keyboard, [](lv_obj_t* source, lv_event_t event) {
        // An own handler replaces the default one, so a key types only because its event is passed
        // on here.
        if (event == LV_EVENT_VALUE_CHANGED) {
            lv_kb_def_event_cb(source, event);
        } else if (event >= LV_EVENT_APPLY) {
            seen.push_back(event);
        }
    });
    type({LV_SYMBOL_OK, LV_SYMBOL_CLOSE, "a"});
    // LV_RES_OK tells that the keyboard still exists after its handler ran.
    EXPECT_EQ(lv_event_send(keyboard, LV_EVENT_APPLY, nullptr), LV_RES_OK);
    EXPECT_EQ(seen, (Events{LV_EVENT_APPLY, LV_EVENT_CANCEL, LV_EVENT_APPLY}));
    EXPECT_STREQ(lv_ta_get_text(field), "a");
}

TEST_F(Keyboard, ByDefaultOkDetachesAndCloseDeletes) {
    lv_kb_set_cursor_manage(keyboard, true);
    EXPECT_GT(cursorPixels(coordsOf(field)), 0);
    // OK leaves the keyboard in place but without a text area, so the a goes nowhere.
    type({LV_SYMBOL_OK, "a"});
    EXPECT_EQ(lv_kb_get_ta(keyboard), nullptr);
    EXPECT_STREQ(lv_ta_get_text(field), "");
    EXPECT_EQ(cursorPixels(coordsOf(field)), 0);

    type({LV_SYMBOL_CLOSE});
    EXPECT_THAT(childrenOf(lv_scr_act()), ::testing::ElementsAre(field));
}

TEST_F(Keyboard, ForgetsADeletedTextArea) {
    lv_obj_del(field);
    type({"a", LV_SYMBOL_BACKSPACE});
    EXPECT_EQ(lv_kb_get_ta(keyboard), nullptr);
}

TEST_F(Keyboard, DoesNotCoverTheCursor) {
    lv_obj_set_size(field, WIDTH, HEIGHT);
    // Twelve line breaks put the cursor on the thirteenth line. It has to show in the upper half,
    // which the keyboard leaves free.
    lv_ta_set_text(field, std::string(12, '\n').c_str());
    EXPECT_GT(cursorPixels(area(0, 0, 20, HEIGHT / 2)), 0);
}

} // namespace
} // namespace test

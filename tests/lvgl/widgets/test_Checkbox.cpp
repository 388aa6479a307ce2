/*
 * Toggles a checkbox by click, drag and call, and compares its state, its pixels and the changes
 * it reports.
 */
#include "lvgl/DisplayTest.h"

namespace test {
namespace {

using Checkbox = DisplayTest;

TEST_F(Checkbox, TogglesAndReportsOnlyForTheUser) {
    lv_obj_t* checkbox = record(lv_cb_create(lv_scr_act(), nullptr));
    lv_cb_set_text(checkbox, "Show FPS");
    EXPECT_STREQ(lv_cb_get_text(checkbox), "Show FPS");
    EXPECT_GT(lv_obj_get_width(checkbox), textWidth("Show FPS"));
    const uint32_t ticked = styles().cb.box[LV_BTN_STATE_TGL_REL].body.main_color.full;

    for (const bool expected : {true, false}) {
        click(checkbox); // on the text
        EXPECT_EQ(lv_cb_is_checked(checkbox), expected);
        EXPECT_EQ(countPixels(coordsOf(checkbox), ticked) > 0, expected);
    }
    drag({10, 10}, {400, 400});
    EXPECT_FALSE(lv_cb_is_checked(checkbox));

    lv_cb_set_checked(checkbox, true);
    EXPECT_EQ(lv_btn_get_state(checkbox), LV_BTN_STATE_TGL_REL);
    // The two clicks in the loop account for both events: neither the drag that ended outside nor
    // the call adds one.
    EXPECT_EQ(countEvents(checkbox, LV_EVENT_VALUE_CHANGED), 2);
}

} // namespace
} // namespace test

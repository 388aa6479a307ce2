/*
 * Holds a button with the simulated pointer and compares its state, style, drawn pixels and
 * events. The pointer stays down from pressAt until release, so the moves in between test how the
 * held state comes and goes.
 */
#include "lvgl/DisplayTest.h"

namespace test {
namespace {

using Button = DisplayTest;

TEST_F(Button, ShowsThePressedVariantOfItsStateWhileHeld) {
    const struct {
        lv_btn_state_t resting, held;
        int clicks;
    } cases[] = {{LV_BTN_STATE_REL, LV_BTN_STATE_PR, 1},
                 {LV_BTN_STATE_TGL_REL, LV_BTN_STATE_TGL_PR, 1},
                 {LV_BTN_STATE_TGL_PR, LV_BTN_STATE_TGL_PR, 1},
                 {LV_BTN_STATE_INA, LV_BTN_STATE_INA, 0}};
    lv_obj_t* button = record(makeButton(lv_scr_act(), "Press"));
    for (const auto& c : cases) {
        events.clear();
        lv_btn_set_state(button, c.resting);
        pressAt({10, 10});
        EXPECT_EQ(lv_btn_get_state(button), c.held);
        // The cast relies on the state and style enumerations listing the variants in the same
        // order.
        EXPECT_EQ(lv_obj_get_style(button), lv_btn_get_style(button, static_cast<lv_btn_style_t>(c.held)));
        // This point lies off the button: the resting state returns while the pointer is still
        // down, and coming back before the release still yields the click.
        moveTo({400, 10});
        EXPECT_EQ(lv_btn_get_state(button), c.resting);
        moveTo({10, 10});
        release();
        EXPECT_EQ(lv_btn_get_state(button), c.resting);
        EXPECT_EQ(countEvents(button, LV_EVENT_CLICKED), c.clicks);
    }
}

TEST_F(Button, ItsSymbolTakesTheImageColourOfTheState) {
    lv_style_t released = styles().btn[LV_BTN_STATE_REL];
    // Copied before the colours are set, so the two styles differ in image.color alone and a
    // changed pixel can only come from it.
    lv_style_t pressed = released;
    released.image.color = lv_color_hex(0x00FF00);
    pressed.image.color = lv_color_hex(0xFF0000);
    lv_obj_t* button = lv_btn_create(lv_scr_act(), nullptr);
    lv_btn_set_style(button, LV_BTN_STYLE_REL, &released);
    lv_btn_set_style(button, LV_BTN_STYLE_PR, &pressed);
    lv_img_set_src(lv_img_create(button, nullptr), LV_SYMBOL_STOP);

    const lv_point_t center = centerOf(coordsOf(button));
    EXPECT_EQ(pixel(center.x, center.y), 0xFF00FF00);
    pressAt(center);
    EXPECT_EQ(pixel(center.x, center.y), 0xFFFF0000);
}

} // namespace
} // namespace test

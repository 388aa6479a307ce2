/*
 * Judges a theme's colours by their contrast instead of by fixed values, and checks that the hue
 * argument reaches the accent colour and that the theme's font applies with no theme set as
 * current.
 */
#include "lvgl/DisplayTest.h"

#include <cmath>

namespace test {
namespace {

using NightTheme = DisplayTest;

// The contrast ratio of the accessibility guidelines, from 1 to 21.
double contrast(lv_color_t a, lv_color_t b) {
    const auto luminance = [](lv_color_t color) {
        const auto linear = [](uint8_t channel) { return std::pow(channel / 255.0, 2.2); };
        // The 0.05 keeps the divisor above zero: white against black gives 1.05 / 0.05 = 21, equal
        // colours give 1.
        return 0.2126 * linear(color.ch.red) + 0.7152 * linear(color.ch.green) + 0.0722 * linear(color.ch.blue) + 0.05;
    };
    return std::max(luminance(a) / luminance(b), luminance(b) / luminance(a));
}

TEST_F(NightTheme, TextIsReadableAndPressesShow) {
    // A style that is not fully opaque lets its background through, so its text is judged against
    // the popup's fill instead.
    const auto fillingOf = [](const lv_style_t& style) {
        return (style.body.opa == LV_OPA_COVER ? style : styles().popup).body.main_color;
    };
    for (const lv_btn_styles_t& states : {styles().btn, styles().list.btn, styles().btnm.btn, styles().tabview.btn,
                                          styles().win.btn, styles().cb.box, styles().ddlist}) {
        // The inactive state ends the range and is not held to 4.5.
        for (int state = LV_BTN_STATE_REL; state < LV_BTN_STATE_INA; ++state) {
            EXPECT_GE(contrast(states[state].text.color, fillingOf(states[state])), 4.5) << "state " << state;
        }
        EXPECT_NE(fillingOf(states[LV_BTN_STATE_REL]).full, fillingOf(states[LV_BTN_STATE_PR]).full);
    }
}

TEST_F(NightTheme, FollowsTheHueAndAppliesWithoutBeingCurrent) {
    // Hue 0 is red.
    const lv_color_t accent = lv_theme_night_init(0, nullptr)->style.btn[LV_BTN_STATE_TGL_REL].body.main_color;
    EXPECT_GT(accent.ch.red, 2 * accent.ch.blue);

    lv_theme_set_current(nullptr);
    EXPECT_EQ(lv_obj_get_style(lv_btn_create(lv_scr_act(), nullptr))->text.font, &lv_font_roboto_20);
}

} // namespace
} // namespace test

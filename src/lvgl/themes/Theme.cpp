/*
 * Keeps the current theme as a plain pointer that it does not own, so a theme must outlive its
 * time as the current one.
 */
#include "lvgl/themes/Theme.h"

#include "lvgl/themes/NightTheme.h"

namespace {

constexpr uint16_t FALLBACK_HUE = 210;

lv_theme_t* currentTheme = nullptr;

} // namespace

const lv_theme_t::Styles& lvgl::theme() {
    static const lv_theme_t fallback = makeNightTheme(FALLBACK_HUE, lv_font_roboto_20);
    return currentTheme ? currentTheme->style : fallback.style;
}

lv_theme_t* lv_theme_night_init(uint16_t hue, const lv_font_t* font) {
    static lv_theme_t night;
    // Overwritten in place: pointers from earlier calls stay valid and see the new colours.
    night = lvgl::makeNightTheme(hue, font ? *font : lv_font_roboto_20);
    return &night;
}

void lv_theme_set_current(lv_theme_t* theme) {
    currentTheme = theme;
}

lv_theme_t* lv_theme_get_current() {
    return currentTheme;
}

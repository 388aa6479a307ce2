// The night theme: light text on dark surfaces, all tinted with one hue.
#pragma once

#include "lvgl/themes/lv_theme.h"

namespace lvgl {

lv_theme_t makeNightTheme(uint16_t hue, const lv_font_t& font);

} // namespace lvgl

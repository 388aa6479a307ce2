// UTF-8 helpers and text measurement.
#pragma once

#include "lvgl/font/lv_font.h"
#include "lvgl/misc/lv_area.h"

enum lv_txt_flag_t : uint8_t {
    LV_TXT_FLAG_NONE,
    LV_TXT_FLAG_RECOLOR, // "#RRGGBB text#" commands take no room
};

// The UTF-8 bytes of a code point, the first in the lowest byte, as lv_ta_add_char takes them.
// 0 for a value that is no Unicode character.
uint32_t lv_txt_unicode_to_encoded(uint32_t code_point);

// The size of a text whose lines are broken at `max_width`; 0 breaks them at line feeds only.
void lv_txt_get_size(lv_point_t* size, const char* text, const lv_font_t* font, lv_coord_t letter_space,
                     lv_coord_t line_space, lv_coord_t max_width, lv_txt_flag_t flag);

/*
 * Packs a code point's UTF-8 bytes into an integer, and measures text by laying it out in a
 * temporary TextLayout with no height limit.
 */
#include "lvgl/misc/lv_txt.h"

#include "lvgl/misc/TextLayout.h"
#include "lvgl/misc/Utf8.h"

uint32_t lv_txt_unicode_to_encoded(uint32_t code_point) {
    const std::string bytes = lvgl::utf8::encode(code_point);
    uint32_t packed = 0;
    // Going backwards leaves the first byte lowest: E2 82 AC packs to 0xAC82E2.
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
        packed = packed << 8 | static_cast<uint8_t>(*byte);
    }
    return packed;
}

void lv_txt_get_size(lv_point_t* size, const char* text, const lv_font_t* font, lv_coord_t letter_space,
                     lv_coord_t line_space, lv_coord_t max_width, lv_txt_flag_t flag) {
    const lv_style_t::Text style{LV_COLOR_BLACK, font, letter_space, line_space};
    const lvgl::Size measured = lvgl::TextLayout(text, style, {max_width, 0}, flag == LV_TXT_FLAG_RECOLOR).size();
    *size = {measured.width, measured.height};
}

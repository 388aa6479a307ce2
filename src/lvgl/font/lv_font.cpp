#include "lvgl/font/lv_font.h"

#include <algorithm>

const lv_font_glyph_t* lv_font_get_glyph(const lv_font_t* font, uint32_t code_point) {
    const lv_font_glyph_t* end = font->glyphs + font->glyph_count;
    const lv_font_glyph_t* glyph = std::partition_point(
        font->glyphs, end, [code_point](const lv_font_glyph_t& entry) { return entry.code_point < code_point; });
    return glyph != end && glyph->code_point == code_point ? glyph : nullptr;
}

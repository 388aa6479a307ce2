// Bitmap fonts with four bits per pixel, and the GUI font that the build generates.
#pragma once

#include <cstdint>

struct lv_font_glyph_t {
    uint32_t code_point;
    uint32_t bitmap_index; // first byte; pixels follow row by row without padding, high nibble first
    uint16_t adv_w;        // in sixteenths of a pixel
    uint8_t box_w;
    uint8_t box_h;
    int8_t ofs_x; // from the pen to the left edge of the box
    int8_t ofs_y; // from the base line up to the top edge of the box
    uint16_t left_class;
    uint16_t right_class;
};

struct lv_font_t {
    uint8_t line_height;
    uint8_t base_line;             // measured from the bottom of the line
    const lv_font_glyph_t* glyphs; // ordered by code point
    uint32_t glyph_count;
    const uint8_t* bitmaps;
    const int8_t* kerning; // sixteenths of a pixel: one row per left class, one column per right class
    uint16_t right_class_count;
};

// Roboto Regular at 20 pixels: Latin, Greek and Cyrillic letters and the LV_SYMBOL_* icons.
extern const lv_font_t lv_font_roboto_20;

// Null when the font lacks the code point.
const lv_font_glyph_t* lv_font_get_glyph(const lv_font_t* font, uint32_t code_point);

// Image ("lv_img"): shows pixels that the caller owns, or a symbol of the font.
#pragma once

#include "lvgl/core/lv_obj.h"

enum lv_img_cf_t : uint8_t {
    LV_IMG_CF_UNKNOWN = 0,
    LV_IMG_CF_TRUE_COLOR_ALPHA = 5, // 0xAARRGGBB with straight alpha, row by row without padding
};

struct lv_img_header_t {
    lv_img_cf_t cf;
    uint32_t w;
    uint32_t h;
};

struct lv_img_dsc_t {
    lv_img_header_t header;
    uint32_t data_size; // in bytes
    const uint8_t* data;
};

lv_obj_t* lv_img_create(lv_obj_t* parent, const lv_obj_t* copy);

// The object takes the size of its source; resized later, it shows the top-left part. It remembers what the
// descriptor says now and reads the pixels at every redraw.
void lv_img_set_src(lv_obj_t* img, const lv_img_dsc_t* picture);

// An LV_SYMBOL_* string, drawn in the style's image colour; null shows nothing.
void lv_img_set_src(lv_obj_t* img, const char* symbol);

// The symbol that is shown, or "".
const char* lv_img_get_symbol(const lv_obj_t* img);

// Makes every image whose source is this descriptor read it again.
void lv_img_cache_invalidate_src(const lv_img_dsc_t* picture);

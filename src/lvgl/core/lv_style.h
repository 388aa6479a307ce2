// How an object looks. Objects refer to their styles, which must live as long as they are in use.
#pragma once

#include "lvgl/font/lv_font.h"
#include "lvgl/misc/lv_area.h"
#include "lvgl/misc/lv_color.h"

using lv_border_part_t = uint8_t;
constexpr lv_border_part_t LV_BORDER_NONE = 0x00;
constexpr lv_border_part_t LV_BORDER_BOTTOM = 0x01;
constexpr lv_border_part_t LV_BORDER_TOP = 0x02;
constexpr lv_border_part_t LV_BORDER_LEFT = 0x04;
constexpr lv_border_part_t LV_BORDER_RIGHT = 0x08;
constexpr lv_border_part_t LV_BORDER_FULL = 0x0F;

// Rounds the shorter sides completely.
constexpr lv_coord_t LV_RADIUS_CIRCLE = 0x7FFF;

struct lv_style_t {
    struct Body {
        lv_color_t main_color; // at the top
        lv_color_t grad_color; // at the bottom
        lv_coord_t radius;
        lv_opa_t opa; // of the filling; the border has its own
        struct Border {
            lv_color_t color;
            lv_coord_t width;
            lv_border_part_t part;
            lv_opa_t opa;
        } border;
        struct Padding {
            lv_coord_t top;
            lv_coord_t bottom;
            lv_coord_t left;
            lv_coord_t right;
            lv_coord_t inner; // between children
        } padding;
    } body;

    struct Text {
        lv_color_t color;
        const lv_font_t* font;
        lv_coord_t letter_space;
        lv_coord_t line_space;
    } text;

    struct Image {
        lv_color_t color; // of symbols, and the tint of pictures
        lv_opa_t intense; // strength of the tint
        lv_opa_t opa;
    } image;
};

void lv_style_copy(lv_style_t* destination, const lv_style_t* source);

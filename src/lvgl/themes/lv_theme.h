// The styles that new objects of each type start with.
#pragma once

#include "lvgl/core/lv_style.h"

#include <array>

// One style per lv_btn_state_t.
using lv_btn_styles_t = std::array<lv_style_t, 5>;

struct lv_theme_t {
    struct Styles {
        lv_style_t bg; // screens
        lv_style_t transp;
        lv_style_t cont;
        lv_style_t popup; // containers on the top layer, message boxes
        lv_btn_styles_t btn;
        struct {
            lv_style_t bg, scrl, sb;
        } page;
        struct {
            lv_style_t bg, popup;
            lv_btn_styles_t btn;
        } list;
        struct {
            lv_style_t bg, scrl, cursor;
        } ta;
        struct {
            lv_style_t bg;
            lv_btn_styles_t btn;
        } btnm;
        struct {
            lv_style_t bg, function_key;
        } kb;
        struct {
            lv_style_t btn_bg, indic, page;
            lv_btn_styles_t btn;
        } tabview;
        struct {
            lv_style_t header, content;
            lv_btn_styles_t btn;
        } win;
        struct {
            lv_style_t bg;
            lv_btn_styles_t box;
        } cb;
        lv_btn_styles_t ddlist;
        struct {
            lv_style_t bg, indic, knob, knob_pr;
        } bar;
    } style;
};

// Light text on dark surfaces with an accent of the hue (0 to 359); a null font means lv_font_roboto_20.
// There is one night theme: another call recolours it.
lv_theme_t* lv_theme_night_init(uint16_t hue, const lv_font_t* font);

// Applies to objects created afterwards. While no theme is current, they get the night theme.
void lv_theme_set_current(lv_theme_t* theme);
lv_theme_t* lv_theme_get_current();

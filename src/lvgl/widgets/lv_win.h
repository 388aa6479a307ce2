// Window ("lv_win"): a title bar with symbol buttons above a page, which receives the children created on the
// window. It starts as large as its parent.
#pragma once

#include "lvgl/widgets/lv_page.h"

enum lv_win_style_t : uint8_t {
    LV_WIN_STYLE_CONTENT, // of the page's scrollable part
    LV_WIN_STYLE_HEADER,
};

lv_obj_t* lv_win_create(lv_obj_t* parent, const lv_obj_t* copy);

void lv_win_set_title(lv_obj_t* win, const char* title);
const char* lv_win_get_title(const lv_obj_t* win);

// Adds a button with an LV_SYMBOL_* string: the first at the right edge, each later one to the left.
lv_obj_t* lv_win_add_btn(lv_obj_t* win, const char* symbol);

// The window in whose title bar the button sits.
lv_obj_t* lv_win_get_from_btn(const lv_obj_t* btn);

void lv_win_set_style(lv_obj_t* win, lv_win_style_t type, const lv_style_t* style);
const lv_style_t* lv_win_get_style(const lv_obj_t* win, lv_win_style_t type);

void lv_win_set_sb_mode(lv_obj_t* win, lv_sb_mode_t mode);

// Scrolls the page below the title bar as lv_page_scroll_ver does.
void lv_win_scroll_ver(lv_obj_t* win, lv_coord_t dist);

// The page below the title bar.
lv_obj_t* lv_win_get_content(const lv_obj_t* win);

// The usable width: the window's less the content style's left and right padding.
lv_coord_t lv_win_get_width(const lv_obj_t* win);

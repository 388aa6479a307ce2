// Page ("lv_page"): a viewport on a scrollable part, which receives the children created on the page.
// The scrollable part fills the viewport and grows to the right and downwards to hold its children.
#pragma once

#include "lvgl/core/lv_obj.h"

enum lv_sb_mode_t : uint8_t {
    LV_SB_MODE_OFF,
    LV_SB_MODE_AUTO, // shown while the content is larger than the viewport
};

lv_obj_t* lv_page_create(lv_obj_t* parent, const lv_obj_t* copy);

// These also take lists, text areas and the pages of tabs.
lv_obj_t* lv_page_get_scrl(const lv_obj_t* page);
void lv_page_set_sb_mode(lv_obj_t* page, lv_sb_mode_t mode);
lv_sb_mode_t lv_page_get_sb_mode(const lv_obj_t* page);

// Moves the content by `dist` pixels, > 0 bringing what lies above into view; it stops at either end.
void lv_page_scroll_ver(lv_obj_t* page, lv_coord_t dist);

// The widest child that needs no sideways scrolling.
lv_coord_t lv_page_get_fit_width(const lv_obj_t* page);

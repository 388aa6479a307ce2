// Drop-down list ("lv_ddlist"): shows the selected option. A click opens a list of all options on the top layer;
// a click on one selects it, closes the list and sends LV_EVENT_VALUE_CHANGED; a click elsewhere just closes it.
#pragma once

#include "lvgl/core/lv_obj.h"

lv_obj_t* lv_ddlist_create(lv_obj_t* parent, const lv_obj_t* copy);

// The options are separated by "\n"; the first becomes the selected one and the widest decides the width.
void lv_ddlist_set_options(lv_obj_t* ddlist, const char* options);
const char* lv_ddlist_get_options(const lv_obj_t* ddlist);

// Keeps the width whatever the options; wider options are cut with "...". 0 lets the widest decide again.
void lv_ddlist_set_fix_width(lv_obj_t* ddlist, lv_coord_t width);

// Sends no event and ignores an unknown index.
void lv_ddlist_set_selected(lv_obj_t* ddlist, uint16_t index);
uint16_t lv_ddlist_get_selected(const lv_obj_t* ddlist);

// The "lv_list" with one entry per option while the drop-down list is open, else null.
lv_obj_t* lv_ddlist_get_list(const lv_obj_t* ddlist);

// List ("lv_list"): a page with a column of entries, each a button in its scrollable part.
#pragma once

#include "lvgl/widgets/lv_page.h"

lv_obj_t* lv_list_create(lv_obj_t* parent, const lv_obj_t* copy);

// Appends an entry in constant time. `symbol` is an LV_SYMBOL_* string or null.
lv_obj_t* lv_list_add_btn(lv_obj_t* list, const char* symbol, const char* text);
const char* lv_list_get_btn_text(const lv_obj_t* btn);

// Deletes all entries.
void lv_list_clean(lv_obj_t* list);

// Moves the entries up until the next one is fully in view; does nothing at the end.
void lv_list_up(lv_obj_t* list);

// Moves the entries down until the previous one is fully in view; does nothing at the start.
void lv_list_down(lv_obj_t* list);

// How many milliseconds those moves take; 0 jumps.
void lv_list_set_anim_time(lv_obj_t* list, uint16_t milliseconds);

// Button matrix ("lv_btnm"): rows of keys drawn by one object. Releasing a key sends LV_EVENT_VALUE_CHANGED
// with a pointer to the key's uint16_t index as the event's data.
#pragma once

#include "lvgl/core/lv_obj.h"

constexpr uint16_t LV_BTNM_BTN_NONE = 0xFFFF;

// A key's width relative to the others in its row (1 to 7; 0 counts as 1), or-ed with flags.
using lv_btnm_ctrl_t = uint16_t;
constexpr lv_btnm_ctrl_t LV_BTNM_WIDTH_MASK = 0x07;
constexpr lv_btnm_ctrl_t LV_BTNM_CTRL_TGL_STATE = 0x08; // drawn toggled

lv_obj_t* lv_btnm_create(lv_obj_t* parent, const lv_obj_t* copy);

// The rest also takes keyboards.

// The keys' texts, which are copied: "\n" starts a row and "" ends the map.
// The controls are kept if the number of keys stays the same and cleared otherwise.
void lv_btnm_set_map(lv_obj_t* btnm, const char* const map[]);

// One control per key.
void lv_btnm_set_ctrl_map(lv_obj_t* btnm, const lv_btnm_ctrl_t ctrl_map[]);

// The text of the key that was pressed last, or null.
const char* lv_btnm_get_active_btn_text(const lv_obj_t* btnm);

// Null past the last key.
const char* lv_btnm_get_btn_text(const lv_obj_t* btnm, uint16_t index);

// A key's area in display coordinates.
void lv_btnm_get_btn_coords(const lv_obj_t* btnm, uint16_t index, lv_area_t* coords);

// Keyboard ("lv_kb"): a button matrix that types into a text area. It starts on the lower half of its parent
// with the lower-case layout and lv_kb_def_event_cb as its event callback.
#pragma once

#include "lvgl/widgets/lv_btnm.h"

lv_obj_t* lv_kb_create(lv_obj_t* parent, const lv_obj_t* copy);

// Null detaches the text area, and so does deleting it.
void lv_kb_set_ta(lv_obj_t* kb, lv_obj_t* ta);
lv_obj_t* lv_kb_get_ta(const lv_obj_t* kb);

// Whether attaching a text area shows its cursor and detaching it hides the cursor.
void lv_kb_set_cursor_manage(lv_obj_t* kb, bool enabled);

// As lv_btnm_set_map. The mode keys "abc", "ABC" and "1#" lead to the built-in layouts.
void lv_kb_set_map(lv_obj_t* kb, const char* const map[]);

// Acts on the released key for LV_EVENT_VALUE_CHANGED. The OK and close keys send LV_EVENT_APPLY and
// LV_EVENT_CANCEL to the keyboard; if those arrive here, both detach the text area and the latter deletes the keyboard.
void lv_kb_def_event_cb(lv_obj_t* kb, lv_event_t event);

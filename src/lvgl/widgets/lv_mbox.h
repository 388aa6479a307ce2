// Message box ("lv_mbox"): a text above a row of buttons, as high as they need at the width it is given.
// A click on a button sends LV_EVENT_VALUE_CHANGED to the box, which never closes by itself.
#pragma once

#include "lvgl/core/lv_obj.h"

lv_obj_t* lv_mbox_create(lv_obj_t* parent, const lv_obj_t* copy);

void lv_mbox_set_text(lv_obj_t* mbox, const char* text);
const char* lv_mbox_get_text(const lv_obj_t* mbox);

// Replaces the buttons; the map is that of lv_btnm_set_map.
void lv_mbox_add_btns(lv_obj_t* mbox, const char* const map[]);

// The text of the button that was pressed last, or null.
const char* lv_mbox_get_active_btn_text(const lv_obj_t* mbox);

// The button matrix that shows the buttons.
lv_obj_t* lv_mbox_get_btnm(const lv_obj_t* mbox);

// Check box ("lv_cb"): a button with a box and a text. A click toggles it and sends LV_EVENT_VALUE_CHANGED.
#pragma once

#include "lvgl/widgets/lv_btn.h"

lv_obj_t* lv_cb_create(lv_obj_t* parent, const lv_obj_t* copy);

void lv_cb_set_text(lv_obj_t* cb, const char* text);
const char* lv_cb_get_text(const lv_obj_t* cb);

// Sends no event.
void lv_cb_set_checked(lv_obj_t* cb, bool checked);
bool lv_cb_is_checked(const lv_obj_t* cb);

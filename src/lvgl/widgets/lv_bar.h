// Bar ("lv_bar"): a track filled from the left in proportion to a value. The range starts as 0 to 100.
#pragma once

#include "lvgl/core/lv_obj.h"

lv_obj_t* lv_bar_create(lv_obj_t* parent, const lv_obj_t* copy);

// The value is kept within the range.
void lv_bar_set_range(lv_obj_t* bar, int16_t min, int16_t max);
void lv_bar_set_value(lv_obj_t* bar, int16_t value, lv_anim_enable_t anim);
int16_t lv_bar_get_value(const lv_obj_t* bar);

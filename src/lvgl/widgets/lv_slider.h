// Slider ("lv_slider"): a bar with a knob. Only a change made with the pointer sends LV_EVENT_VALUE_CHANGED.
#pragma once

#include "lvgl/widgets/lv_bar.h"

lv_obj_t* lv_slider_create(lv_obj_t* parent, const lv_obj_t* copy);

void lv_slider_set_range(lv_obj_t* slider, int16_t min, int16_t max);
void lv_slider_set_value(lv_obj_t* slider, int16_t value, lv_anim_enable_t anim);
int16_t lv_slider_get_value(const lv_obj_t* slider);

// Whether the knob stays within the ends of the track instead of being centred on them.
void lv_slider_set_knob_in(lv_obj_t* slider, bool inside);

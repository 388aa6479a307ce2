// Button ("lv_btn"): a container with a centred column and a style per state. lv_cont_set_fit* fits it.
#pragma once

#include "lvgl/widgets/lv_cont.h"

enum lv_btn_state_t : uint8_t {
    LV_BTN_STATE_REL,
    LV_BTN_STATE_PR,
    LV_BTN_STATE_TGL_REL,
    LV_BTN_STATE_TGL_PR,
    LV_BTN_STATE_INA, // ignores the pointer and sends no events
};

enum lv_btn_style_t : uint8_t {
    LV_BTN_STYLE_REL,
    LV_BTN_STYLE_PR,
    LV_BTN_STYLE_TGL_REL,
    LV_BTN_STYLE_TGL_PR,
    LV_BTN_STYLE_INA,
};

lv_obj_t* lv_btn_create(lv_obj_t* parent, const lv_obj_t* copy);

// A press shows the pressed variant of this state while it lasts, and then this state again.
void lv_btn_set_state(lv_obj_t* btn, lv_btn_state_t state);
lv_btn_state_t lv_btn_get_state(const lv_obj_t* btn);

void lv_btn_set_style(lv_obj_t* btn, lv_btn_style_t type, const lv_style_t* style);
const lv_style_t* lv_btn_get_style(const lv_obj_t* btn, lv_btn_style_t type);

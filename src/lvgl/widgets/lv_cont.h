// Container ("lv_cont"): arranges its children and fits its edges to them or to its parent.
#pragma once

#include "lvgl/core/lv_obj.h"

enum lv_fit_t : uint8_t {
    LV_FIT_NONE,  // the edge stays where it was put
    LV_FIT_TIGHT, // it keeps the padding's distance from the children
    LV_FIT_FLOOD, // it goes to the parent's padding
    LV_FIT_FILL,  // as FLOOD, but further out where the children need the room
};

enum lv_layout_t : uint8_t {
    LV_LAYOUT_OFF,
    LV_LAYOUT_CENTER, // a centred column
    LV_LAYOUT_ROW_M,  // a row from the left, centred vertically
    LV_LAYOUT_GRID,   // equal columns spread over the width, filled row by row
};

// On the top layer, a container is styled as a pop-up.
lv_obj_t* lv_cont_create(lv_obj_t* parent, const lv_obj_t* copy);

// These also take buttons.
void lv_cont_set_layout(lv_obj_t* cont, lv_layout_t layout);
void lv_cont_set_fit4(lv_obj_t* cont, lv_fit_t left, lv_fit_t right, lv_fit_t top, lv_fit_t bottom);
void lv_cont_set_fit2(lv_obj_t* cont, lv_fit_t horizontal, lv_fit_t vertical);
void lv_cont_set_fit(lv_obj_t* cont, lv_fit_t fit);

#include "lvgl/core/lv_style.h"

void lv_style_copy(lv_style_t* destination, const lv_style_t* source) {
    *destination = *source;
}

// The one display: its driver, its screens and the top layer. A null lv_disp_t* means that display.
#pragma once

#include "lvgl/core/lv_obj.h"
#include "lvgl/misc/lv_color.h"

constexpr lv_coord_t LV_HOR_RES_MAX = 3840;
constexpr lv_coord_t LV_VER_RES_MAX = 2160;

// Milliseconds between two looks for areas to redraw.
constexpr uint32_t LV_DISP_DEF_REFR_PERIOD = 10;

namespace lvgl {
class Display;
}
using lv_disp_t = lvgl::Display;

struct lv_disp_buf_t {
    void* buf1;
    uint32_t size; // in pixels
};

struct lv_disp_drv_t {
    lv_coord_t hor_res;
    lv_coord_t ver_res;
    lv_disp_buf_t* buffer;
    // Gets the pixels of an area row by row without padding, and calls lv_disp_flush_ready before it returns.
    void (*flush_cb)(lv_disp_drv_t* driver, const lv_area_t* area, lv_color_t* pixels);
    void* user_data;
    bool flushing; // set by the layer, cleared by lv_disp_flush_ready
};

// An area larger than `buf1` is drawn in strips. Flushing is synchronous, so `buf2` must be null.
void lv_disp_buf_init(lv_disp_buf_t* buffer, void* buf1, void* buf2, uint32_t size_in_pixels);

void lv_disp_drv_init(lv_disp_drv_t* driver);

// The display refers to the driver and its buffer instead of copying them: they must stay where they are.
lv_disp_t* lv_disp_drv_register(lv_disp_drv_t* driver);

// Takes over the driver's resolution, resizes every screen and the top layer, and redraws everything.
void lv_disp_drv_update(lv_disp_t* disp, lv_disp_drv_t* driver);

void lv_disp_flush_ready(lv_disp_drv_t* driver);

// Null until a driver is registered.
lv_disp_t* lv_disp_get_default();

lv_obj_t* lv_scr_act();
void lv_scr_load(lv_obj_t* screen);

// Transparent, drawn above the screen and searched first for input.
lv_obj_t* lv_layer_top();

// The clickable object that a press at the point (display coordinates) would reach, the top layer's first;
// null where there is none.
lv_obj_t* lv_disp_get_obj_at(lv_disp_t* disp, const lv_point_t* point);

// Redraws the invalid areas without waiting for the refresh task.
void lv_refr_now(lv_disp_t* disp);

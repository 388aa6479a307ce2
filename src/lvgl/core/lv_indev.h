// Pointer input devices.
#pragma once

#include "lvgl/misc/lv_area.h"

// Milliseconds between two reads.
constexpr uint32_t LV_INDEV_DEF_READ_PERIOD = 10;

// Pixels that a press must travel to become a drag.
constexpr lv_coord_t LV_INDEV_DEF_DRAG_LIMIT = 8;

namespace lvgl {
class Pointer;
}
using lv_indev_t = lvgl::Pointer;

enum lv_indev_type_t : uint8_t { LV_INDEV_TYPE_NONE, LV_INDEV_TYPE_POINTER };
enum lv_indev_state_t : uint8_t { LV_INDEV_STATE_REL, LV_INDEV_STATE_PR };

struct lv_indev_data_t {
    lv_point_t point;
    lv_indev_state_t state;
};

struct lv_indev_drv_t {
    lv_indev_type_t type;
    // `data` arrives as "released at the last point". Returns true to be called again at once for buffered data.
    bool (*read_cb)(lv_indev_drv_t* driver, lv_indev_data_t* data);
    void* user_data;
};

void lv_indev_drv_init(lv_indev_drv_t* driver);

// The device refers to the driver instead of copying it: it must stay where it is.
lv_indev_t* lv_indev_drv_register(lv_indev_drv_t* driver);
void lv_indev_drv_update(lv_indev_t* indev, lv_indev_drv_t* driver);

// The first device for null, else the one after `indev`; null after the last.
lv_indev_t* lv_indev_get_next(lv_indev_t* indev);

// The point of the latest read, in display coordinates.
void lv_indev_get_point(const lv_indev_t* indev, lv_point_t* point);

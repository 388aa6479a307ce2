// A pointer device: turns the driver's readings into presses, clicks and drags.
#pragma once

#include "lvgl/core/Ref.h"
#include "lvgl/core/Scheduler.h"
#include "lvgl/core/lv_indev.h"
#include "lvgl/core/lv_obj.h"
#include "lvgl/misc/Geometry.h"

namespace lvgl {

class Pointer {
public:
    explicit Pointer(lv_indev_drv_t& driver);

    void setDriver(lv_indev_drv_t& newDriver) { driver = &newDriver; }
    Point point() const { return current; }

    // Turns the press into a drag of the nearest object from `origin` upwards that can be scrolled the way the
    // pointer went, provided it went far enough.
    void offerDrag(Object& origin);

private:
    void read();
    void press();
    void hold();
    void release();
    void followWithDrag();
    Object* objectUnderPoint() const;

    // False if the object was deleted in response.
    bool notify(Object& object, lv_signal_t signal, lv_event_t event);

    lv_indev_drv_t* driver;
    bool down = false;
    Point current;
    Point anchor; // where the press began; during a drag, the point it has followed to
    Ref<Object> pressed;
    Ref<Object> dragged;
    OwnedTask readTask;
};

} // namespace lvgl

#include "lvgl/core/Pointer.h"

#include "lvgl/core/Runtime.h"
#include "lvgl/misc/Log.h"

#include <cstdlib>
#include <utility>

namespace lvgl {

Pointer::Pointer(lv_indev_drv_t& driver)
    : driver(&driver), readTask(startTask<&Pointer::read>(*this, LV_INDEV_DEF_READ_PERIOD, LV_TASK_PRIO_HIGH)) {}

void Pointer::read() {
    for (bool more = true; more;) {
        lv_indev_data_t data{{current.x, current.y}, LV_INDEV_STATE_REL};
        more = driver->read_cb(driver, &data);
        current = {data.point.x, data.point.y};

        const bool wasDown = std::exchange(down, data.state == LV_INDEV_STATE_PR);
        if (down && wasDown) {
            hold();
        } else if (down) {
            press();
        } else if (wasDown) {
            release();
        }
    }
}

void Pointer::press() {
    anchor = current;
    Object* target = objectUnderPoint();
    if (target && target->isEnabled()) {
        pressed = target;
        notify(*target, LV_SIGNAL_PRESSED, LV_EVENT_PRESSED);
    }
}

void Pointer::hold() {
    if (Object* target = pressed.get(); target && notify(*target, LV_SIGNAL_PRESSING, LV_EVENT_PRESSING) && dragged) {
        pressed = nullptr;
        notify(*target, LV_SIGNAL_PRESS_LOST, LV_EVENT_PRESS_LOST);
    }
    followWithDrag();
}

void Pointer::release() {
    followWithDrag();
    dragged = nullptr;

    Object* target = std::exchange(pressed, nullptr).get();
    if (!target) {
        return;
    }
    if (target != objectUnderPoint() || !target->isEnabled()) {
        notify(*target, LV_SIGNAL_PRESS_LOST, LV_EVENT_PRESS_LOST);
    } else if (notify(*target, LV_SIGNAL_RELEASED, LV_EVENT_RELEASED)) {
        target->sendEvent(LV_EVENT_CLICKED);
    }
}

void Pointer::offerDrag(Object& origin) {
    const int across = std::abs(current.x - anchor.x);
    const int along = std::abs(current.y - anchor.y);
    if (std::max(across, along) < LV_INDEV_DEF_DRAG_LIMIT) {
        return;
    }
    const Axis axis = across > along ? Axis::HORIZONTAL : Axis::VERTICAL;
    for (Object* candidate = &origin; candidate && candidate->passesDrags(); candidate = candidate->parent()) {
        if (candidate->canScroll(axis)) {
            dragged = candidate;
            return;
        }
    }
}

void Pointer::followWithDrag() {
    if (dragged) {
        dragged->dragBy(current - std::exchange(anchor, current));
    }
}

Object* Pointer::objectUnderPoint() const {
    return runtime().display ? runtime().display->objectAt(current) : nullptr;
}

bool Pointer::notify(Object& object, lv_signal_t signal, lv_event_t event) {
    object.sendSignal(signal, this);
    object.sendEvent(event);
    return !object.isDeleted();
}

} // namespace lvgl

using lvgl::runtime;

namespace {

bool isUsable(const lv_indev_drv_t* driver) {
    const bool usable = driver->type == LV_INDEV_TYPE_POINTER && driver->read_cb;
    if (!usable) {
        LV_LOG_ERROR("An input driver needs the pointer type and a read callback");
    }
    return usable;
}

} // namespace

void lv_indev_drv_init(lv_indev_drv_t* driver) {
    *driver = {};
}

lv_indev_t* lv_indev_drv_register(lv_indev_drv_t* driver) {
    if (!isUsable(driver)) {
        return nullptr;
    }
    return runtime().pointers.emplace_back(std::make_unique<lvgl::Pointer>(*driver)).get();
}

void lv_indev_drv_update(lv_indev_t* indev, lv_indev_drv_t* driver) {
    if (isUsable(driver)) {
        indev->setDriver(*driver);
    }
}

lv_indev_t* lv_indev_get_next(lv_indev_t* indev) {
    const lv_indev_t* previous = nullptr;
    for (const auto& pointer : runtime().pointers) {
        if (std::exchange(previous, pointer.get()) == indev) {
            return pointer.get();
        }
    }
    return nullptr;
}

void lv_indev_get_point(const lv_indev_t* indev, lv_point_t* point) {
    *point = {indev->point().x, indev->point().y};
}

#include "lvgl/core/lv_obj.h"

#include "lvgl/core/Widget.h"
#include "lvgl/core/lv_disp.h"
#include "lvgl/themes/Theme.h"

using namespace lvgl;

namespace {

constexpr Size DEFAULT_SIZE{100, 60};

bool isWithin(const Object* object, const Object* ancestor) {
    return object && (object == ancestor || isWithin(object->parent(), ancestor));
}

} // namespace

lv_obj_t* lv_obj_create(lv_obj_t* parent, const lv_obj_t* copy) {
    return create<Object>(parent, copy, parent ? &theme().popup : &theme().bg, DEFAULT_SIZE);
}

lv_res_t lv_obj_del(lv_obj_t* obj) {
    if (!obj || obj->isDeleted()) {
        LV_LOG_WARN("Deleting an object that does not exist");
    } else if (obj == lv_layer_top() || obj->isPart()) {
        LV_LOG_WARN("The top layer and the parts of widgets cannot be deleted");
        return LV_RES_OK;
    } else {
        obj->destroy();
    }
    return LV_RES_INV;
}

void lv_obj_clean(lv_obj_t* obj) {
    obj->childHost().destroyChildren();
}

void lv_obj_set_parent(lv_obj_t* obj, lv_obj_t* parent) {
    if (!parent || !obj->parent() || obj->isPart() || obj->isDeleted() || parent->isDeleted() ||
        isWithin(parent, obj)) {
        LV_LOG_WARN("The object cannot be moved to that parent");
        return;
    }
    obj->moveUnder(parent->childHost());
}

lv_obj_t* lv_obj_get_parent(const lv_obj_t* obj) {
    return obj->parent();
}

lv_obj_t* lv_obj_get_child(const lv_obj_t* obj, const lv_obj_t* child) {
    return child ? child->olderSibling() : obj->youngestChild();
}

void lv_obj_get_type(const lv_obj_t* obj, lv_obj_type_t* type) {
    type->type[0] = obj->typeName();
}

void lv_obj_set_pos(lv_obj_t* obj, lv_coord_t x, lv_coord_t y) {
    obj->clearAlignment();
    obj->moveTo({x, y});
}

void lv_obj_set_size(lv_obj_t* obj, lv_coord_t width, lv_coord_t height) {
    obj->resize({width, height});
}

void lv_obj_set_width(lv_obj_t* obj, lv_coord_t width) {
    obj->resize({width, obj->size().height});
}

void lv_obj_set_height(lv_obj_t* obj, lv_coord_t height) {
    obj->resize({obj->size().width, height});
}

lv_coord_t lv_obj_get_x(const lv_obj_t* obj) {
    return obj->rect().x;
}

lv_coord_t lv_obj_get_y(const lv_obj_t* obj) {
    return obj->rect().y;
}

lv_coord_t lv_obj_get_width(const lv_obj_t* obj) {
    return obj->size().width;
}

lv_coord_t lv_obj_get_height(const lv_obj_t* obj) {
    return obj->size().height;
}

void lv_obj_get_coords(const lv_obj_t* obj, lv_area_t* coords) {
    *coords = obj->coords().toArea();
}

void lv_obj_align(lv_obj_t* obj, const lv_obj_t* base, lv_align_t align, lv_coord_t x_offset, lv_coord_t y_offset) {
    if (!obj->parent() || align > LV_ALIGN_OUT_RIGHT_BOTTOM) {
        LV_LOG_WARN("Aligning needs an object with a parent and a known alignment");
        return;
    }
    // The base only notes who follows it; nothing about it that the caller can see changes.
    obj->alignTo(const_cast<Object*>(base), align, {x_offset, y_offset});
}

void lv_obj_set_auto_realign(lv_obj_t* obj, bool enabled) {
    obj->setAutoRealign(enabled);
}

void lv_obj_set_hidden(lv_obj_t* obj, bool hidden) {
    obj->setHidden(hidden);
}

bool lv_obj_get_hidden(const lv_obj_t* obj) {
    return obj->isHidden();
}

void lv_obj_set_click(lv_obj_t* obj, bool enabled) {
    obj->setClickable(enabled);
}

bool lv_obj_get_click(const lv_obj_t* obj) {
    return obj->isClickable();
}

void lv_obj_set_style(lv_obj_t* obj, const lv_style_t* style) {
    obj->setStyle(style);
}

const lv_style_t* lv_obj_get_style(const lv_obj_t* obj) {
    return &obj->style();
}

void lv_obj_invalidate(const lv_obj_t* obj) {
    obj->invalidate();
}

void lv_obj_set_user_data(lv_obj_t* obj, lv_obj_user_data_t data) {
    obj->userData = data;
}

lv_obj_user_data_t lv_obj_get_user_data(const lv_obj_t* obj) {
    return obj->userData;
}

void lv_obj_set_event_cb(lv_obj_t* obj, lv_event_cb_t event_cb) {
    obj->eventCallback = event_cb;
}

lv_event_cb_t lv_obj_get_event_cb(const lv_obj_t* obj) {
    return obj->eventCallback;
}

lv_res_t lv_event_send(lv_obj_t* obj, lv_event_t event, const void* data) {
    obj->sendEvent(event, data);
    return obj->isDeleted() ? LV_RES_INV : LV_RES_OK;
}

const void* lv_event_get_data() {
    return Object::currentEventData();
}

void lv_obj_set_signal_cb(lv_obj_t* obj, lv_signal_cb_t signal_cb) {
    obj->signalCallback = signal_cb;
}

lv_signal_cb_t lv_obj_get_signal_cb(const lv_obj_t* obj) {
    return obj->signalCallback;
}

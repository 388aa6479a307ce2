// What every object on the display can do: tree, geometry, style, events and signals.
#pragma once

#include "lvgl/core/lv_style.h"
#include "lvgl/misc/lv_area.h"

namespace lvgl {
class Object;
}
using lv_obj_t = lvgl::Object;
using lv_obj_user_data_t = void*;

// LV_RES_INV says that the object was deleted during the call.
enum lv_res_t : uint8_t { LV_RES_INV, LV_RES_OK };

enum lv_anim_enable_t : uint8_t { LV_ANIM_OFF, LV_ANIM_ON };

enum lv_align_t : uint8_t {
    LV_ALIGN_CENTER,
    LV_ALIGN_IN_TOP_LEFT,
    LV_ALIGN_IN_TOP_MID,
    LV_ALIGN_IN_TOP_RIGHT,
    LV_ALIGN_IN_BOTTOM_LEFT,
    LV_ALIGN_IN_BOTTOM_MID,
    LV_ALIGN_IN_BOTTOM_RIGHT,
    LV_ALIGN_IN_LEFT_MID,
    LV_ALIGN_IN_RIGHT_MID,
    LV_ALIGN_OUT_TOP_LEFT,
    LV_ALIGN_OUT_TOP_MID,
    LV_ALIGN_OUT_TOP_RIGHT,
    LV_ALIGN_OUT_BOTTOM_LEFT,
    LV_ALIGN_OUT_BOTTOM_MID,
    LV_ALIGN_OUT_BOTTOM_RIGHT,
    LV_ALIGN_OUT_LEFT_TOP,
    LV_ALIGN_OUT_LEFT_MID,
    LV_ALIGN_OUT_LEFT_BOTTOM,
    LV_ALIGN_OUT_RIGHT_TOP,
    LV_ALIGN_OUT_RIGHT_MID,
    LV_ALIGN_OUT_RIGHT_BOTTOM,
};

// Events tell the program what happened. A press stays with its object wherever the pointer goes: PRESSED, PRESSING
// at every later read, then RELEASED and CLICKED if it ends over the object. It ends with PRESS_LOST instead if
// it is released elsewhere or turns into the drag of a page.
enum lv_event_t : uint8_t {
    LV_EVENT_PRESSED,
    LV_EVENT_PRESSING,
    LV_EVENT_PRESS_LOST,
    LV_EVENT_RELEASED,
    LV_EVENT_CLICKED,
    LV_EVENT_VALUE_CHANGED,
    LV_EVENT_APPLY = 17,
    LV_EVENT_CANCEL,
};
using lv_event_cb_t = void (*)(lv_obj_t* obj, lv_event_t event);

// Signals drive an object's own behaviour and precede the event of the same name. A replacement handler passes on
// those it wants to keep; withholding the pointer signals also stops drags from scrolling the page underneath.
// The pointer signals carry the lv_indev_t* as their parameter.
enum lv_signal_t : uint8_t {
    LV_SIGNAL_CORD_CHG, // the size changed
    LV_SIGNAL_PRESSED,
    LV_SIGNAL_PRESSING,
    LV_SIGNAL_PRESS_LOST,
    LV_SIGNAL_RELEASED,
};
using lv_signal_cb_t = lv_res_t (*)(lv_obj_t* obj, lv_signal_t signal, void* param);

struct lv_obj_type_t {
    const char* type[1]; // e.g. "lv_kb"
};

// Every lv_*_create takes the parent (null makes a screen) and, optionally, an object from which to copy position,
// size, style, the hidden and click flags, the event callback and the user data.
lv_obj_t* lv_obj_create(lv_obj_t* parent, const lv_obj_t* copy);

// Deletes the object and its descendants. Safe from inside any callback, the object's own included.
lv_res_t lv_obj_del(lv_obj_t* obj);

// Deletes the children; of a page, list or window, those in its content. The parts that a widget made itself stay.
void lv_obj_clean(lv_obj_t* obj);

// The object keeps its relative position and becomes the youngest child.
void lv_obj_set_parent(lv_obj_t* obj, lv_obj_t* parent);
lv_obj_t* lv_obj_get_parent(const lv_obj_t* obj);

// The youngest child for a null `child`, else the next older one; null after the oldest. Constant time.
lv_obj_t* lv_obj_get_child(const lv_obj_t* obj, const lv_obj_t* child);
void lv_obj_get_type(const lv_obj_t* obj, lv_obj_type_t* type);

// Positions are relative to the parent's top-left corner. Setting one ends an earlier alignment.
void lv_obj_set_pos(lv_obj_t* obj, lv_coord_t x, lv_coord_t y);
void lv_obj_set_size(lv_obj_t* obj, lv_coord_t width, lv_coord_t height);
void lv_obj_set_width(lv_obj_t* obj, lv_coord_t width);
void lv_obj_set_height(lv_obj_t* obj, lv_coord_t height);
lv_coord_t lv_obj_get_x(const lv_obj_t* obj);
lv_coord_t lv_obj_get_y(const lv_obj_t* obj);
lv_coord_t lv_obj_get_width(const lv_obj_t* obj);
lv_coord_t lv_obj_get_height(const lv_obj_t* obj);

// The object's area in display coordinates.
void lv_obj_get_coords(const lv_obj_t* obj, lv_area_t* coords);

// Places the object relative to `base`, which may be anywhere in the tree; null means the parent.
void lv_obj_align(lv_obj_t* obj, const lv_obj_t* base, lv_align_t align, lv_coord_t x_offset, lv_coord_t y_offset);

// Repeats the last alignment whenever the object is resized or its base is resized or moved.
// A parent that fits itself tightly around its children does not move them in turn.
void lv_obj_set_auto_realign(lv_obj_t* obj, bool enabled);

void lv_obj_set_hidden(lv_obj_t* obj, bool hidden);
bool lv_obj_get_hidden(const lv_obj_t* obj);

// Labels, images and bars start out not clickable: a press goes to what lies beneath them.
void lv_obj_set_click(lv_obj_t* obj, bool enabled);
bool lv_obj_get_click(const lv_obj_t* obj);

// Without a style of its own (null), an object draws with that of its nearest ancestor.
void lv_obj_set_style(lv_obj_t* obj, const lv_style_t* style);
const lv_style_t* lv_obj_get_style(const lv_obj_t* obj);

// Has the visible part of the object redrawn at the next refresh.
void lv_obj_invalidate(const lv_obj_t* obj);

void lv_obj_set_user_data(lv_obj_t* obj, lv_obj_user_data_t data);
lv_obj_user_data_t lv_obj_get_user_data(const lv_obj_t* obj);

void lv_obj_set_event_cb(lv_obj_t* obj, lv_event_cb_t event_cb);
lv_event_cb_t lv_obj_get_event_cb(const lv_obj_t* obj);

// Calls the object's event callback, if any; `data` is what lv_event_get_data returns meanwhile.
lv_res_t lv_event_send(lv_obj_t* obj, lv_event_t event, const void* data);
const void* lv_event_get_data();

void lv_obj_set_signal_cb(lv_obj_t* obj, lv_signal_cb_t signal_cb);
lv_signal_cb_t lv_obj_get_signal_cb(const lv_obj_t* obj);

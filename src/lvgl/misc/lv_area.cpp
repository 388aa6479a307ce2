/*
 * Answers questions about the size, containment and overlap of areas by converting each to a Rect.
 * The pointers are dereferenced unchecked, so they must not be null.
 */
#include "lvgl/misc/lv_area.h"

#include "lvgl/misc/Geometry.h"

using lvgl::Rect;

lv_coord_t lv_area_get_width(const lv_area_t* area) {
    return Rect::fromArea(*area).width;
}

lv_coord_t lv_area_get_height(const lv_area_t* area) {
    return Rect::fromArea(*area).height;
}

bool lv_area_is_in(const lv_area_t* inner, const lv_area_t* holder) {
    return Rect::fromArea(*holder).contains(Rect::fromArea(*inner));
}

bool lv_area_is_on(const lv_area_t* a, const lv_area_t* b) {
    return Rect::fromArea(*a).overlaps(Rect::fromArea(*b));
}

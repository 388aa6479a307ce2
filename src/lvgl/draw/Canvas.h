// The draw buffer, addressed in display coordinates, with the part of it that may be drawn to.
#pragma once

#include "lvgl/misc/Geometry.h"
#include "lvgl/misc/lv_color.h"

namespace lvgl {

class Canvas {
public:
    // The pixels hold `area` row by row.
    Canvas(lv_color_t* pixels, const Rect& area) : pixels(pixels), area(area), clipRect(area) {}

    const Rect& clip() const { return clipRect; }
    Canvas clippedTo(const Rect& rect) const;

    // The point must lie inside clip().
    lv_color_t* at(int x, int y) const { return pixels + (y - area.y) * area.width + (x - area.x); }

    void fill(const Rect& rect, lv_color_t color, lv_opa_t opacity) const;

private:
    lv_color_t* pixels;
    Rect area;
    Rect clipRect;
};

inline void blend(lv_color_t& target, lv_color_t color, lv_opa_t opacity) {
    target = lv_color_mix(color, target, opacity);
}

inline lv_opa_t combineOpacities(lv_opa_t a, lv_opa_t b) {
    return static_cast<lv_opa_t>(a * b / LV_OPA_COVER);
}

} // namespace lvgl

#include "lvgl/draw/Canvas.h"

namespace lvgl {

Canvas Canvas::clippedTo(const Rect& rect) const {
    Canvas clipped = *this;
    clipped.clipRect = clipRect.intersected(rect);
    return clipped;
}

void Canvas::fill(const Rect& rect, lv_color_t color, lv_opa_t opacity) const {
    const Rect visible = rect.intersected(clipRect);
    if (visible.isEmpty() || opacity == LV_OPA_TRANSP) {
        return;
    }

    if (opacity == LV_OPA_COVER) {
        lv_color_t* firstRow = at(visible.x, visible.y);
        std::fill_n(firstRow, visible.width, lv_color_hex(color.full));
        for (int y = visible.y + 1; y < visible.bottom(); ++y) {
            std::copy_n(firstRow, visible.width, at(visible.x, y));
        }
        return;
    }
    for (int y = visible.y; y < visible.bottom(); ++y) {
        std::for_each_n(at(visible.x, y), visible.width, [&](lv_color_t& pixel) { blend(pixel, color, opacity); });
    }
}

} // namespace lvgl

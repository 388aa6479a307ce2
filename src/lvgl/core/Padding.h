// Applies a style's paddings to rectangles and sizes.
#pragma once

#include "lvgl/core/lv_style.h"
#include "lvgl/misc/Geometry.h"

namespace lvgl {

using Padding = lv_style_t::Body::Padding;

inline Rect inside(const Rect& rect, const Padding& padding) {
    return Rect::fromEdges(rect.x + padding.left, rect.y + padding.top, rect.right() - padding.right,
                           rect.bottom() - padding.bottom);
}

inline Size padded(Size size, const Padding& padding) {
    return {size.width + padding.left + padding.right, size.height + padding.top + padding.bottom};
}

} // namespace lvgl

// Draws a style's body: filling, gradient and border, with anti-aliased rounded corners.
#pragma once

#include "lvgl/core/lv_style.h"
#include "lvgl/draw/Canvas.h"

namespace lvgl {

void drawBox(const Canvas& canvas, const Rect& area, const lv_style_t::Body& body);

} // namespace lvgl

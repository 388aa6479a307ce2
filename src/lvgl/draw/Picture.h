// Draws pixels with straight alpha over the canvas.
#pragma once

#include "lvgl/core/lv_style.h"
#include "lvgl/draw/Canvas.h"

namespace lvgl {

// The pixels hold `area` row by row.
void drawPicture(const Canvas& canvas, const Rect& area, const lv_color_t* pixels, const lv_style_t::Image& style);

} // namespace lvgl

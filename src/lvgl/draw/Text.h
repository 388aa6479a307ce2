// Draws laid-out text.
#pragma once

#include "lvgl/draw/Canvas.h"
#include "lvgl/misc/TextLayout.h"

namespace lvgl {

enum class TextAlign { LEFT, CENTER };

// The first line starts at the top of the area, and the lines are aligned within its width.
void drawText(const Canvas& canvas, const Rect& area, const TextLayout& layout, TextAlign align = TextAlign::LEFT,
              lv_opa_t opacity = LV_OPA_COVER);

// One line in the middle of the area, cut with dots if it is too wide.
void drawCaption(const Canvas& canvas, const Rect& area, std::string_view text, const lv_style_t::Text& style);

} // namespace lvgl

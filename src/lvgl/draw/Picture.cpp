#include "lvgl/draw/Picture.h"

namespace lvgl {

namespace {

// The fixed length lets the compiler test a block with vector instructions.
constexpr int BLOCK_PIXELS = 32;

bool isBlockOpaque(const lv_color_t* pixels) {
    lv_color_t common = LV_COLOR_WHITE;
    for (int i = 0; i < BLOCK_PIXELS; ++i) {
        common.full &= pixels[i].full;
    }
    return common.ch.alpha == LV_OPA_COVER;
}

// Maps and charts are opaque nearly everywhere, so most blocks are simply copied.
void drawPlainRow(lv_color_t* target, const lv_color_t* source, int width) {
    for (int start = 0; start < width; start += BLOCK_PIXELS) {
        const int end = std::min(start + BLOCK_PIXELS, width);
        if (end - start == BLOCK_PIXELS && isBlockOpaque(source + start)) {
            std::copy_n(source + start, BLOCK_PIXELS, target + start);
            continue;
        }
        for (int x = start; x < end; ++x) {
            blend(target[x], source[x], source[x].ch.alpha);
        }
    }
}

void drawStyledRow(lv_color_t* target, const lv_color_t* source, int width, const lv_style_t::Image& style) {
    for (int x = 0; x < width; ++x) {
        blend(target[x], lv_color_mix(style.color, source[x], style.intense),
              combineOpacities(source[x].ch.alpha, style.opa));
    }
}

} // namespace

void drawPicture(const Canvas& canvas, const Rect& area, const lv_color_t* pixels, const lv_style_t::Image& style) {
    const Rect visible = area.intersected(canvas.clip());
    if (visible.isEmpty()) {
        return;
    }
    const bool plain = style.opa == LV_OPA_COVER && style.intense == LV_OPA_TRANSP;
    for (int y = visible.y; y < visible.bottom(); ++y) {
        const lv_color_t* source = pixels + static_cast<size_t>(y - area.y) * area.width + (visible.x - area.x);
        if (plain) {
            drawPlainRow(canvas.at(visible.x, y), source, visible.width);
        } else {
            drawStyledRow(canvas.at(visible.x, y), source, visible.width, style);
        }
    }
}

} // namespace lvgl

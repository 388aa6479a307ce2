#include "lvgl/draw/Text.h"

#include "lvgl/font/Pen.h"
#include "lvgl/misc/Utf8.h"

namespace lvgl {

namespace {

lv_opa_t coverageAt(const uint8_t* bitmap, int index) {
    constexpr int NIBBLE_TO_OPACITY = LV_OPA_COVER / 0x0F;
    const int nibble = index % 2 == 0 ? bitmap[index / 2] >> 4 : bitmap[index / 2] & 0x0F;
    return static_cast<lv_opa_t>(nibble * NIBBLE_TO_OPACITY);
}

void drawGlyph(const Canvas& canvas, const Rect& box, const uint8_t* bitmap, lv_color_t color, lv_opa_t opacity) {
    const Rect visible = box.intersected(canvas.clip());
    for (int y = visible.y; y < visible.bottom(); ++y) {
        for (int x = visible.x; x < visible.right(); ++x) {
            if (const lv_opa_t coverage = coverageAt(bitmap, (y - box.y) * box.width + x - box.x)) {
                blend(*canvas.at(x, y), color, combineOpacities(coverage, opacity));
            }
        }
    }
}

void drawLine(const Canvas& canvas, Point origin, const TextLayout& layout, const TextLayout::Line& line,
              lv_opa_t opacity) {
    const lv_style_t::Text& style = layout.style();
    const int baseLine = origin.y + style.font->line_height - style.font->base_line;
    Pen pen(style);
    for (size_t offset = line.begin; offset < line.end;) {
        const lv_color_t color = layout.colorAt(offset).value_or(style.color);
        if (const lv_font_glyph_t* glyph = pen.put(utf8::decode(layout.text(), offset))) {
            const Rect box{origin.x + pen.x() + glyph->ofs_x, baseLine - glyph->ofs_y, glyph->box_w, glyph->box_h};
            drawGlyph(canvas, box, style.font->bitmaps + glyph->bitmap_index, color, opacity);
        }
    }
}

} // namespace

void drawText(const Canvas& canvas, const Rect& area, const TextLayout& layout, TextAlign align, lv_opa_t opacity) {
    // Accents and descenders may reach into the neighbouring lines, so one more is drawn at either end.
    const int pitch = layout.linePitch();
    const int first = std::max((canvas.clip().y - area.y) / pitch - 1, 0);
    const int last =
        std::min((canvas.clip().bottom() - area.y) / pitch + 1, static_cast<int>(layout.lines().size()) - 1);
    for (int index = first; index <= last; ++index) {
        const TextLayout::Line& line = layout.lines()[index];
        const int indent = align == TextAlign::CENTER ? (area.width - line.width) / 2 : 0;
        drawLine(canvas, {area.x + indent, area.y + index * pitch}, layout, line, opacity);
    }
}

void drawCaption(const Canvas& canvas, const Rect& area, std::string_view text, const lv_style_t::Text& style) {
    if (!canvas.clip().isEmpty()) {
        const TextLayout layout(text, style, {area.width, style.font->line_height});
        drawText(canvas, area.centered(layout.size()), layout);
    }
}

} // namespace lvgl

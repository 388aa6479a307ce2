#include "lvgl/font/Pen.h"

namespace lvgl {

namespace {

// Stands in for a character that the font lacks, so that a name in another script does not show as nothing.
constexpr char32_t PLACEHOLDER = '?';

int toPixels(int sixteenths) {
    return (sixteenths + 8) / 16;
}

} // namespace

const lv_font_glyph_t* Pen::put(char32_t codePoint) {
    const lv_font_glyph_t* glyph = glyphFor(codePoint);
    if (!glyph) {
        return nullptr;
    }
    if (last) {
        const int kerning = font.kerning[last->left_class * font.right_class_count + glyph->right_class];
        position += toPixels(last->adv_w + kerning) + letterSpace;
    }
    last = glyph;
    return glyph;
}

int Pen::width() const {
    return last ? position + toPixels(last->adv_w) : 0;
}

const lv_font_glyph_t* Pen::glyphFor(char32_t codePoint) const {
    if (codePoint < ' ') {
        return codePoint == '\t' ? lv_font_get_glyph(&font, ' ') : nullptr;
    }
    const lv_font_glyph_t* glyph = lv_font_get_glyph(&font, codePoint);
    return glyph ? glyph : lv_font_get_glyph(&font, PLACEHOLDER);
}

} // namespace lvgl

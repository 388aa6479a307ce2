// Sets the characters of one line side by side, with kerning and letter spacing.
#pragma once

#include "lvgl/core/lv_style.h"

namespace lvgl {

class Pen {
public:
    explicit Pen(const lv_style_t::Text& style) : font(*style.font), letterSpace(style.letter_space) {}

    // Returns the character's glyph, which now stands at x(); null for a control character, which takes no room.
    const lv_font_glyph_t* put(char32_t codePoint);

    int x() const { return position; }

    // Of everything put so far.
    int width() const;

private:
    const lv_font_glyph_t* glyphFor(char32_t codePoint) const;

    const lv_font_t& font;
    int letterSpace;
    const lv_font_glyph_t* last = nullptr;
    int position = 0;
};

} // namespace lvgl

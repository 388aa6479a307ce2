// Writes a font as the C++ definition of an lv_font_t.
#pragma once

#include "KerningTable.h"
#include "Typeface.h"

#include <ostream>

namespace fontgen {

struct Font {
    std::string name;
    int lineHeight;
    int baseLine;
    std::vector<Glyph> glyphs;
    KerningTable kerning;
};

void writeSource(std::ostream& out, const Font& font);

} // namespace fontgen

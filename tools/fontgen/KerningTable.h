// Pair kerning folded into classes of glyphs that kern alike.
#pragma once

#include <vector>

namespace fontgen {

using Matrix = std::vector<std::vector<int>>;

struct KerningTable {
    // pairs[l][r] is the kerning of glyph l followed by glyph r.
    explicit KerningTable(const Matrix& pairs);

    std::vector<int> leftClasses; // per glyph
    std::vector<int> rightClasses;
    Matrix values; // by left class, then right class
};

} // namespace fontgen

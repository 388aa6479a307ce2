// Generates the GUI font during the build from Roboto, Font Awesome 4 and, for two keyboard icons, DejaVu Sans Bold.
#include "FontSource.h"
#include "Repertoire.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

using namespace fontgen;

namespace {

constexpr int PIXEL_SIZE = 20;
constexpr int LINE_HEIGHT = 27;
constexpr int BASE_LINE = 5;

// The order matches the command line, since main() fills this by position from argv[1] to argv[3].
struct Typefaces {
    Typeface text;
    Typeface symbols;
    Typeface spare;
};

// Stand-ins for the symbols that are newer than Font Awesome 4.
struct Substitute {
    char32_t symbol;
    // A member pointer, because the table is constexpr while the fonts are loaded only at run
    // time.
    Typeface Typefaces::*typeface;
    char32_t codePoint;
    const char* description;
};

constexpr Substitute SUBSTITUTES[] = {
    {0xF2ED, &Typefaces::symbols, 0xF1F8, "trash can"},
    {0xF304, &Typefaces::symbols, 0xF040, "pencil"},
    {0xF55A, &Typefaces::spare, 0x232B, "erase to the left, from the spare font"},
    {0xF7C2, &Typefaces::symbols, 0xF0A0, "disk drive"},
    {0xF8A2, &Typefaces::spare, 0x21B5, "return arrow, from the spare font"},
};

Glyph renderSymbol(const Typefaces& typefaces, char32_t symbol) {
    const auto* substitute = std::find_if(std::begin(SUBSTITUTES), std::end(SUBSTITUTES),
                                          [symbol](const Substitute& entry) { return entry.symbol == symbol; });
    if (substitute == std::end(SUBSTITUTES)) {
        return typefaces.symbols.render(symbol);
    }
    std::printf("fontgen: no symbol U+%04X, using U+%04X (%s)\n", symbol, substitute->codePoint,
                substitute->description);
    Glyph glyph = (typefaces.*substitute->typeface).render(substitute->codePoint);
    // The picture is filed under the code point that was asked for, so 0xF2ED shows the drawing of
    // 0xF1F8 and the glyph list stays ascending.
    glyph.codePoint = symbol;
    return glyph;
}

// Keeps the order of the three lists, so the result ascends by code point as they do together.
// render() throws on a missing glyph, so a font that lacks one text character stops the whole run.
std::vector<Glyph> renderGlyphs(const Typefaces& typefaces) {
    std::vector<Glyph> glyphs;
    for (const char32_t codePoint : emptyCodePoints()) {
        // These glyphs need no font: size and advance stay 0 and coverage stays empty.
        glyphs.emplace_back().codePoint = codePoint;
    }
    for (const char32_t codePoint : textCodePoints()) {
        glyphs.push_back(typefaces.text.render(codePoint));
    }
    for (const char32_t symbol : symbolCodePoints()) {
        glyphs.push_back(renderSymbol(typefaces, symbol));
    }
    return glyphs;
}

// Both indices of the result are positions in glyphs, so a glyph that can't kern still needs its
// row and column, which stay 0.
Matrix measureKerning(const Typeface& typeface, const std::vector<Glyph>& glyphs) {
    std::vector<size_t> kernable;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // Leaves out glyphs with no width, no picture or no place in this typeface. The work grows
        // with the square of the rest: 100 kernable glyphs take 10,000 shapings.
        if (glyphs[i].advance > 0 && !glyphs[i].coverage.empty() && typeface.has(glyphs[i].codePoint)) {
            kernable.push_back(i);
        }
    }
    Matrix pairs(glyphs.size(), std::vector<int>(glyphs.size()));
    for (const size_t left : kernable) {
        for (const size_t right : kernable) {
            pairs[left][right] = typeface.kerning(glyphs[left].codePoint, glyphs[right].codePoint);
        }
    }
    return pairs;
}

void generate(const Typefaces& typefaces, const std::string& outputPath) {
    const std::vector<Glyph> glyphs = renderGlyphs(typefaces);
    const KerningTable kerning(measureKerning(typefaces.text, glyphs));

    std::ofstream out(outputPath);
    writeSource(out, {"lv_font_roboto_20", LINE_HEIGHT, BASE_LINE, glyphs, kerning});
    // Flushing first brings out errors in buffered data. A file that couldn't be opened ends up
    // here too, as the stream has stayed failed.
    if (!out.flush()) {
        throw std::runtime_error("Couldn't write " + outputPath);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s TEXT_FONT SYMBOL_FONT SPARE_FONT OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    try {
        generate({{argv[1], PIXEL_SIZE}, {argv[2], PIXEL_SIZE}, {argv[3], PIXEL_SIZE}}, argv[4]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fontgen: %s\n", e.what());
        return 1;
    }
}

/*
 * Opens one font file twice, with FreeType for bitmaps and with HarfBuzz for shaping, and gives
 * advances and kerning in the same SUBPIXELS unit so that they can be added. kerning() reuses one
 * buffer although it is const, and render() reads the glyph slot that FreeType overwrites on each
 * load, so a Typeface must not be used from two threads at once.
 */
#include "Typeface.h"

#include <cmath>
#include <stdexcept>

namespace fontgen {

Typeface::Typeface(const std::string& path, int pixelSize) : pair(hb_buffer_create()) {
    FT_Library newLibrary = nullptr;
    if (FT_Init_FreeType(&newLibrary) != 0) {
        throw std::runtime_error("Couldn't initialize FreeType");
    }
    library.reset(newLibrary);

    FT_Face newFace = nullptr;
    if (FT_New_Face(newLibrary, path.c_str(), 0, &newFace) != 0) {
        throw std::runtime_error("Couldn't load font " + path);
    }
    face.reset(newFace);
    if (FT_Set_Pixel_Sizes(newFace, 0, pixelSize) != 0) {
        throw std::runtime_error("Couldn't scale font " + path);
    }

    const std::unique_ptr<hb_blob_t, Releaser<hb_blob_destroy>> file(hb_blob_create_from_file(path.c_str()));
    const std::unique_ptr<hb_face_t, Releaser<hb_face_destroy>> tables(hb_face_create(file.get(), 0));
    // HarfBuzz objects are reference counted: the font keeps the face and the blob alive after the
    // two local handles are released.
    shaper.reset(hb_font_create(tables.get()));
    hb_font_set_scale(shaper.get(), pixelSize * SUBPIXELS, pixelSize * SUBPIXELS);
}

bool Typeface::has(char32_t codePoint) const {
    return FT_Get_Char_Index(face.get(), codePoint) != 0;
}

Glyph Typeface::render(char32_t codePoint) const {
    // Light hinting sharpens horizontal strokes and leaves the advances alone.
    if (!has(codePoint) || FT_Load_Char(face.get(), codePoint, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        throw std::runtime_error("Couldn't render code point " + std::to_string(codePoint));
    }
    const FT_GlyphSlot slot = face->glyph;
    constexpr double FIXED_ONE = 0x10000;

    Glyph glyph;
    glyph.codePoint = codePoint;
    // linearHoriAdvance is the unhinted width in 16.16 fixed point: 0x98000 is 9.5 pixels, stored
    // as 152.
    glyph.advance = static_cast<int>(std::lround(slot->linearHoriAdvance / FIXED_ONE * SUBPIXELS));
    glyph.width = static_cast<int>(slot->bitmap.width);
    glyph.height = static_cast<int>(slot->bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    for (int y = 0; y < glyph.height; ++y) {
        // Rows in the bitmap are pitch bytes apart, which can be more than width, so each is
        // copied without its padding.
        const uint8_t* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
        glyph.coverage.insert(glyph.coverage.end(), row, row + glyph.width);
    }
    return glyph;
}

// Shapes the pair and compares the first glyph's advance with its advance alone: 150 against 160
// gives -10, which is 10/16 of a pixel closer.
int Typeface::kerning(char32_t left, char32_t right) const {
    static const hb_feature_t noLigatures{HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START,
                                          HB_FEATURE_GLOBAL_END};
    const hb_codepoint_t text[] = {left, right};
    hb_buffer_clear_contents(pair.get());
    hb_buffer_add_codepoints(pair.get(), text, 2, 0, 2);
    hb_buffer_guess_segment_properties(pair.get());
    hb_shape(shaper.get(), pair.get(), &noLigatures, 1);

    unsigned count = 0;
    const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(pair.get(), &count);
    if (count != 2) {
        return 0; // a letter and an accent were composed
    }
    const int advance = hb_buffer_get_glyph_positions(pair.get(), nullptr)[0].x_advance;
    // A first glyph shaped to no width would otherwise report its whole advance as negative
    // kerning.
    return advance == 0 ? 0 : advance - hb_font_get_glyph_h_advance(shaper.get(), glyphs[0].codepoint);
}

} // namespace fontgen

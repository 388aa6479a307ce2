/*
 * Opens a font file, or the built-in font if that fails, and turns a string into a stamp image
 * that is blended onto other images. The setters only record a style change; setText redraws the
 * stamp when the text or style differs. Glyphs are rendered through FreeType once per size and
 * byte and then reused, for measuring and for drawing alike. Applying the stamp uses the last
 * drawn one, so setText has to come first.
 */
#include "libimg/TTFStamper.h"

#include "libimg/BuiltinFont.h"
#include "libimg/Color.h"
#include "platform/Logger.h"
#include "platform/Platform.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace img {

namespace {

constexpr int MARGIN = 5;
constexpr int SUBPIXELS = 64; // FreeType's 26.6 fixed point
constexpr FT_UInt MISSING_GLYPH = 0;
constexpr unsigned char LAST_ASCII = 127;

std::string fontDir;

} // namespace

void TTFStamper::Release::operator()(FT_Library handle) const {
    FT_Done_FreeType(handle);
}

void TTFStamper::Release::operator()(FT_Face handle) const {
    FT_Done_Face(handle);
}

void TTFStamper::setFontDirectory(const std::string& directory) {
    fontDir = directory;
}

TTFStamper::TTFStamper(const std::string& fontName) {
    FT_Library handle = nullptr;
    if (FT_Init_FreeType(&handle) != 0) {
        throw std::runtime_error("Couldn't init freetype");
    }
    // Owned from here on, so a throw while the fonts are opened still releases the library.
    library.reset(handle);

    if (!openFontFile(fontDir + fontName)) {
        logger::verbose("Couldn't load desired font, using fallback font");
        openBuiltinFont();
    }
}

bool TTFStamper::openFontFile(const std::string& path) {
    FT_Face handle = nullptr;
    if (FT_New_Face(library.get(), platform::UTF8ToACP(path).c_str(), 0, &handle) != 0) {
        return false;
    }
    // Stored before the check below: a face that is rejected there stays owned until
    // openBuiltinFont replaces it.
    face.reset(handle);
    // A bitmap font has neither free sizes nor the units to place a baseline with.
    return FT_IS_SCALABLE(handle) && handle->units_per_EM != 0;
}

void TTFStamper::openBuiltinFont() {
    fontData = unpackBuiltinFont();
    FT_Face handle = nullptr;
    if (FT_New_Memory_Face(library.get(), fontData.data(), static_cast<FT_Long>(fontData.size()), 0, &handle) != 0) {
        throw std::runtime_error("Couldn't load font");
    }
    face.reset(handle);
}

void TTFStamper::setSize(float newSize) {
    // Fractions are cut off, so going from 28.2 to 28.9 changes nothing.
    const auto wholeSize = static_cast<int>(newSize);
    // Accumulates until setText clears it; setting the old size again does not take the change
    // back.
    styleChanged |= wholeSize != size;
    size = wholeSize;
}

void TTFStamper::setColor(uint32_t newColor) {
    styleChanged |= newColor != color;
    color = newColor;
}

void TTFStamper::setText(const std::string& newText) {
    if (newText != text || styleChanged) {
        text = newText;
        renderStamp();
        styleChanged = false;
    }
}

size_t TTFStamper::getTextWidth(const std::string&) const {
    return stamp.getWidth();
}

size_t TTFStamper::calculateTextWidth() {
    int64_t width = 0;
    for (const char character : text) {
        width += glyphFor(character).advance;
    }
    // Advances can be negative in a broken font, and a negative sum would wrap in size_t.
    return std::max<int64_t>(width, 0);
}

const TTFStamper::Glyph& TTFStamper::glyphFor(char character) {
    const std::pair key(size, character);
    auto found = glyphs.find(key);
    if (found == glyphs.end()) {
        // Map nodes never move, so the returned reference survives later insertions. Colour is not
        // part of the key because glyphs hold only coverage.
        found = glyphs.emplace(key, renderGlyph(character)).first;
    }
    return found->second;
}

TTFStamper::Glyph TTFStamper::renderGlyph(char character) {
    // Where char is signed, byte 0xE9 would be negative and pass the ASCII test; as 233 it gets
    // the missing glyph.
    const auto code = static_cast<unsigned char>(character);
    const FT_UInt index = code <= LAST_ASCII ? FT_Get_Char_Index(face.get(), code) : MISSING_GLYPH;
    // Embedded bitmaps may have one bit per pixel; outlines always render to a byte.
    if (size <= 0 || FT_Set_Pixel_Sizes(face.get(), 0, size) != 0 ||
        FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) != 0) {
        // An empty glyph has no advance and no pixels, and it is cached like the others.
        return {};
    }

    const FT_GlyphSlot slot = face->glyph;
    Glyph glyph;
    glyph.advance = static_cast<int>(slot->advance.x / SUBPIXELS);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(slot->bitmap.width);
    glyph.height = static_cast<int>(slot->bitmap.rows);
    for (ptrdiff_t y = 0; y < glyph.height; y++) {
        // Rows lie pitch bytes apart, which may exceed the width; greys holds them without
        // padding.
        const uint8_t* line = slot->bitmap.buffer + y * slot->bitmap.pitch;
        glyph.greys.insert(glyph.greys.end(), line, line + glyph.width);
    }
    return glyph;
}

void TTFStamper::renderStamp() {
    const auto width = static_cast<int>(calculateTextWidth());
    stamp.resize(width, width > 0 ? size : 0, 0);
    if (width == 0) {
        return;
    }

    // The descender is in font units. With size 28, descender -200 and 1000 units per em, 5600 /
    // 1000 gives 5, so the baseline is row 23.
    const auto baseline = static_cast<int>(size - int64_t{std::abs(face->descender)} * size / face->units_per_EM);
    int pen = 0;
    for (const char character : text) {
        const Glyph& glyph = glyphFor(character);
        auto grey = glyph.greys.begin();
        for (int y = 0; y < glyph.height; y++) {
            for (int x = 0; x < glyph.width; x++) {
                stamp.drawPixel(pen + glyph.left + x, baseline - glyph.top + y, withAlpha(color, *grey++));
            }
        }
        // Adds the same whole-pixel advances as calculateTextWidth, so the pen ends at the stamp's
        // width.
        pen += glyph.advance;
    }
}

void TTFStamper::applyStamp(Image& image, int angle) const {
    // Angles other than 0 and 270 draw nothing.
    if (angle == 0) {
        applyStamp(image, image.getWidth() - stamp.getWidth() - MARGIN, image.getHeight() - stamp.getHeight() - MARGIN);
    } else if (angle == 270) {
        image.blendImage270(stamp, image.getWidth() - stamp.getHeight() - MARGIN,
                            image.getHeight() / 2 - stamp.getWidth() / 2);
    }
}

void TTFStamper::applyStamp(Image& image, int x, int y) const {
    image.blendImage0(stamp, x, y);
}

} // namespace img

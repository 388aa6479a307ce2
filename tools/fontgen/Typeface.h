// One font file at one size: glyph bitmaps from FreeType, pair kerning from HarfBuzz.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fontgen {

// Advances and kerning are counted in this fraction of a pixel.
constexpr int SUBPIXELS = 16;

struct Glyph {
    char32_t codePoint = 0;
    int advance = 0;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> coverage; // 0 to 255, row by row
};

class Typeface {
public:
    Typeface(const std::string& path, int pixelSize);

    bool has(char32_t codePoint) const;
    Glyph render(char32_t codePoint) const;
    int kerning(char32_t left, char32_t right) const;

private:
    template <auto release>
    struct Releaser {
        template <class T>
        void operator()(T* handle) const {
            release(handle);
        }
    };

    std::unique_ptr<FT_LibraryRec_, Releaser<FT_Done_FreeType>> library;
    std::unique_ptr<FT_FaceRec_, Releaser<FT_Done_Face>> face;
    std::unique_ptr<hb_font_t, Releaser<hb_font_destroy>> shaper;
    std::unique_ptr<hb_buffer_t, Releaser<hb_buffer_destroy>> pair;
};

} // namespace fontgen

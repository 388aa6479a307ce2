// Renders one line of text with FreeType into a stamp and blends that onto images.
// Each byte is one character; bytes above 127 show the font's missing-glyph shape.
#pragma once

#include "libimg/Image.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace img {

// The simulator's font in which everything on a map is written.
constexpr const char* MAP_FONT = "Inconsolata.ttf";

class TTFStamper {
public:
    // Set once at start, before any stamper exists. Font names are appended without a separator.
    static void setFontDirectory(const std::string& directory);

    // Falls back to the built-in font when the file cannot be used.
    explicit TTFStamper(const std::string& fontName);

    // Size and colour (0x00RRGGBB) take effect with the next setText.
    void setSize(float newSize);
    void setColor(uint32_t newColor);
    void setText(const std::string& newText);

    // The width of the current stamp, whatever the argument.
    size_t getTextWidth(const std::string& ignored) const;
    // The width of the current text at the current size.
    size_t calculateTextWidth();

    // The rendered text: as wide as the text, as high as the size.
    const Image& getStamp() const { return stamp; }

    // Angle 0: into the bottom-right corner. Angle 270: upwards along the right edge.
    void applyStamp(Image& image, int angle) const;
    void applyStamp(Image& image, int x, int y) const;

private:
    struct Glyph {
        int advance = 0;
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        std::vector<uint8_t> greys;
    };

    struct Release {
        void operator()(FT_LibraryRec_* handle) const;
        void operator()(FT_FaceRec_* handle) const;
    };

    bool openFontFile(const std::string& path);
    void openBuiltinFont();
    const Glyph& glyphFor(char character);
    Glyph renderGlyph(char character);
    void renderStamp();

    int size = 28;
    std::unique_ptr<FT_LibraryRec_, Release> library;
    std::vector<uint8_t> fontData; // in use by the face, so it must outlive it
    std::unique_ptr<FT_FaceRec_, Release> face;
    uint32_t color = 0x808080;
    std::string text;
    bool styleChanged = false;
    Image stamp;
    // By size and character. A map redraws hundreds of labels in a handful of sizes on every pass.
    std::map<std::pair<int, char>, Glyph> glyphs;
};

} // namespace img

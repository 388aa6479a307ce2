// Rendered label texts kept for reuse, so that redrawing an unchanged map renders no text.
// Written as Image::drawText writes. For the thread that draws the map only.
#pragma once

#include "libimg/Image.h"
#include "libimg/TTFStamper.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace img {

class LabelCache {
public:
    // Up to twice this many labels are kept: the ones in use since the last turnover and the ones before.
    explicit LabelCache(size_t capacity = 1024);

    // Colours are 0xAARRGGBB; only red, green and blue shape the text.
    void drawText(Image& image, const std::string& text, int size, int x, int y, uint32_t color, uint32_t bgColor,
                  Align align);
    int getTextWidth(const std::string& text, int size, uint32_t color);

    // Drops every kept label.
    void clear();

    // How many texts have been rendered since construction.
    size_t getRenderCount() const { return renders; }

private:
    using Key = std::tuple<std::string, int, uint32_t>;
    using Stamps = std::map<Key, Image>;

    const Image& stampFor(const std::string& text, int size, uint32_t color);

    const size_t capacity;
    std::unique_ptr<TTFStamper> stamper; // opened at the first label
    Stamps recent;
    Stamps older;
    size_t renders = 0;
};

} // namespace img

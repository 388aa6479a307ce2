// Writes small PDF documents: pages of given sizes with coloured boxes and lines of text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// Strokes that keep the library busy for seconds, far longer than a test needs to see that the work has begun.
constexpr int HEAVY_PAGE_STROKES = 40'000;

// Lengths are in page units (pixels at zoom 0) from the page's top-left corner; colours are 0xAARRGGBB
// with the alpha ignored. Drawing goes to the page added last.
class PdfBuilder {
public:
    PdfBuilder& page(double width, double height);
    PdfBuilder& box(double x, double y, double width, double height, uint32_t color);
    PdfBuilder& text(double x, double baseline, double size, const std::string& line);
    // Lines across the whole page, each stroked on its own: enough of them take seconds to parse and draw.
    PdfBuilder& strokes(int count);

    std::string str() const;
    std::vector<uint8_t> bytes() const;

private:
    struct Page {
        double width;
        double height;
        std::string content;
    };

    std::vector<Page> pages;
};

} // namespace test

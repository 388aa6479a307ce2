// Writes small PDF documents: pages of given sizes with coloured boxes and lines of text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// Lengths are in page units (pixels at zoom 0) from the page's top-left corner; colours are 0xAARRGGBB
// with the alpha ignored. Drawing goes to the page added last.
class PdfBuilder {
public:
    PdfBuilder& page(double width, double height);
    PdfBuilder& box(double x, double y, double width, double height, uint32_t color);
    PdfBuilder& text(double x, double baseline, double size, const std::string& line);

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

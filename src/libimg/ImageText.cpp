// Text on an img::Image, through stampers that all images share.
#include "libimg/Image.h"

#include "libimg/Color.h"
#include "libimg/TTFStamper.h"

namespace img {

namespace {

int prepareStamp(TTFStamper& stamper, const std::string& text, int size) {
    stamper.setSize(static_cast<float>(size));
    stamper.setText(text);
    return static_cast<int>(stamper.getTextWidth(text));
}

// How far left of x the text starts. Centring rounds the half up, so a width of 5 shifts by 3.
int alignmentShift(Align align, int textWidth) {
    if (align == ALIGN_CENTER) {
        return (textWidth + 1) / 2;
    }
    return align == ALIGN_RIGHT ? textWidth : 0;
}

} // namespace

void Image::drawText(const std::string& text, int size, int x, int y, uint32_t color, uint32_t bgColor, Align align) {
    static TTFStamper stamper(MAP_FONT);
    stamper.setColor(withAlpha(color, 0));
    prepareStamp(stamper, text, size);
    drawTextStamp(stamper.getStamp(), size, x, y, bgColor, align);
}

void Image::drawTextStamp(const Image& stamp, int size, int x, int y, uint32_t bgColor, Align align) {
    const int textWidth = stamp.getWidth();
    // Worked out in 64 bits, because an x near the int minimum less the shift would overflow an
    // int.
    const int64_t left = int64_t{x} - alignmentShift(align, textWidth);
    // Text wholly outside the image ends here. What passes has left between -textWidth and width,
    // so the narrowing to int below loses nothing.
    if (left + textWidth < 0 || left > width || int64_t{y} + size < 0 || y >= height) {
        return;
    }
    x = static_cast<int>(left);

    if (alphaOf(bgColor) != 0) {
        fillRectangle(x - 1, y, x + textWidth, y + size, bgColor);
    }
    blendImage0(stamp, x, y);
}

int Image::getTextWidth(const std::string& text, int size) const {
    // Separate from the stamper in drawText, so measuring leaves that one's settings alone.
    static TTFStamper stamper(MAP_FONT);
    return prepareStamp(stamper, text, size);
}

} // namespace img

// Copying, blending and turning one img::Image into another.
#include "libimg/Image.h"

#include "libimg/Color.h"
#include "libimg/PixelCopy.h"
#include "libimg/Span.h"

#include <cmath>

namespace img {

namespace {

// Blends sample(column, row) of a boxWidth x boxHeight box at (x, y), skipping transparent samples.
template <typename Sample>
void blendBox(Image& dst, int x, int y, int boxWidth, int boxHeight, Sample sample) {
    const Span columns = clipLength(x, boxWidth, dst.getWidth());
    const Span rows = clipLength(y, boxHeight, dst.getHeight());
    for (int py = rows.begin; py < rows.end; py++) {
        uint32_t* line = dst.getPixels() + static_cast<size_t>(py) * dst.getWidth();
        for (int px = columns.begin; px < columns.end; px++) {
            const uint32_t color = sample(px - x, py - y);
            if (alphaOf(color) != 0) {
                line[px] = blend(line[px], color);
            }
        }
    }
}

// How one axis of a rotation's target runs through the source.
struct Axis {
    Span span;       // the target coordinates that have a source pixel
    ptrdiff_t first; // offset in the source's pixels for span.begin
    ptrdiff_t step;  // and from one target coordinate to the next
};

enum class Direction { FORWARD, BACKWARD };

// Centres a target axis on a source axis whose pixels lie `stride` apart.
Axis centredAxis(int targetLength, int sourceLength, ptrdiff_t stride, Direction direction) {
    const int margin = sourceLength / 2 - targetLength / 2;
    const Span span = clipLength(-margin, sourceLength, targetLength);
    const int start = margin + span.begin;
    if (direction == Direction::FORWARD) {
        return {span, start * stride, stride};
    }
    return {span, (sourceLength - 1 - start) * stride, -stride};
}

// Fills dst in strips of the given width, each from top to bottom.
void copyAlong(const Image& src, Image& dst, const Axis& across, const Axis& down, int stripWidth) {
    const int columns = across.span.size();
    const int rows = down.span.size();
    const ptrdiff_t dstWidth = dst.getWidth();
    if (columns < dstWidth || rows < dst.getHeight()) {
        dst.clear(0);
    }

    for (int left = 0; left < columns; left += stripWidth) {
        const int count = std::min(stripWidth, columns - left);
        for (int y = 0; y < rows; y++) {
            const uint32_t* from = src.getPixels() + (across.first + left * across.step + down.first + y * down.step);
            uint32_t* to = dst.getPixels() + (down.span.begin + y) * dstWidth + across.span.begin + left;
            if (across.step == 1) {
                copyPixels(from, count, to);
            } else if (across.step == -1) {
                std::reverse_copy(from + 1 - count, from + 1, to);
            } else {
                for (int x = 0; x < count; x++) {
                    to[x] = from[x * across.step];
                }
            }
        }
    }
}

} // namespace

void Image::copyFrom(const Image& src, int64_t x, int64_t y) {
    const Span columns = clipLength(x, src.width, width);
    const Span rows = clipLength(y, src.height, height);
    if (columns.empty()) {
        return;
    }
    for (int py = rows.begin; py < rows.end; py++) {
        copyPixels(src.row(static_cast<int>(py - y)) + (columns.begin - x), columns.size(), row(py) + columns.begin);
    }
}

void Image::drawImage(const Image& src, int x, int y) {
    copyFrom(src, x, y);
}

void Image::copyTo(Image& dst, int x, int y) const {
    dst.copyFrom(*this, -int64_t{x}, -int64_t{y});
}

void Image::blendImage0(const Image& src, int x, int y) {
    blendBox(*this, x, y, src.width, src.height, [&](int column, int line) { return src.row(line)[column]; });
}

void Image::blendImage270(const Image& src, int x, int y) {
    blendBox(*this, x, y, src.height, src.width,
             [&](int column, int line) { return src.row(column)[src.width - 1 - line]; });
}

void Image::blendImage(const Image& src, int x, int y, double angle) {
    if (!std::isfinite(angle)) {
        return;
    }
    const double theta = -angle * M_PI / 180;
    const double cosine = std::cos(theta);
    const double sine = std::sin(theta);
    const int centreX = src.width / 2;
    const int centreY = src.height / 2;

    blendBox(*this, x, y, src.width, src.height, [&](int column, int line) {
        const int dx = column - centreX;
        const int dy = line - centreY;
        const auto srcX = static_cast<int>(cosine * dx - sine * dy + centreX);
        const auto srcY = static_cast<int>(sine * dx + cosine * dy + centreY);
        return src.contains(srcX, srcY) ? src.row(srcY)[srcX] : 0;
    });
}

void Image::alphaBlend(uint32_t color) {
    for (uint32_t& pixel : pixels) {
        pixel = blend(color, pixel);
    }
}

void Image::rotate(Image& dst, int angle) const {
    // A quarter turn reads the source by columns. In narrow strips, the cache lines fetched for one
    // target row are still there for the following ones.
    constexpr int QUARTER_TURN_STRIP = 16;
    const auto alongRow = [this](int length, Direction direction) { return centredAxis(length, width, 1, direction); };
    const auto alongColumn = [this](int length, Direction direction) {
        return centredAxis(length, height, width, direction);
    };
    constexpr Direction forward = Direction::FORWARD;
    constexpr Direction backward = Direction::BACKWARD;

    if (angle == 0 && width / 2 >= dst.width / 2) {
        copyAlong(*this, dst, alongRow(dst.width, forward), alongColumn(dst.height, forward), dst.width);
    } else if (angle == 90) {
        copyAlong(*this, dst, alongColumn(dst.width, backward), alongRow(dst.height, forward), QUARTER_TURN_STRIP);
    } else if (angle == 180) {
        copyAlong(*this, dst, alongRow(dst.width, backward), alongColumn(dst.height, backward), dst.width);
    } else if (angle == 270) {
        copyAlong(*this, dst, alongColumn(dst.width, forward), alongRow(dst.height, backward), QUARTER_TURN_STRIP);
    } else {
        dst.clear(0);
    }
}

} // namespace img

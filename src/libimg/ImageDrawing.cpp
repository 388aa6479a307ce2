// The drawing primitives of img::Image. Loops run over the visible part of a shape only:
// on a zoomed-in map a runway or an ILS tail can be millions of pixels long.
#include "libimg/Image.h"

#include "libimg/Color.h"
#include "libimg/Span.h"
#include "platform/Logger.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace img {

namespace {

float square(float value) {
    return value * value;
}

float fractionOf(float value) {
    // Rounding down keeps the result in the range from 0 to below 1 for negative values too: -0.25
    // gives 0.75.
    return value - std::floor(value);
}

// A whole number as a pixel coordinate; what is far off any image stays far off, within int.
int toCoordinate(float whole) {
    // Converting a float outside int's range is undefined, and 2^30 leaves room for the callers to
    // add or subtract 1. fmax prefers a number to NaN, so NaN becomes -2^30.
    constexpr float FAR_AWAY = 1 << 30;
    return static_cast<int>(std::fmin(std::fmax(whole, -FAR_AWAY), FAR_AWAY));
}

// Calls visit(major, minor) for the points of a Bresenham line with 0 <= major < limit. Each point
// is computed from its step number, so that the walk can start where the line enters the image.
template <typename Visit>
void walkLine(int64_t major1, int64_t minor1, int64_t major2, int64_t minor2, int limit, Visit visit) {
    // At least 1, so that a line of a single point does not divide by zero.
    const uint64_t run = std::max<int64_t>(std::abs(major2 - major1), 1);
    const uint64_t rise = std::abs(minor2 - minor1);
    const Span span = clip(std::min(major1, major2), std::max(major1, major2), limit);
    for (int major = span.begin; major < span.end; major++) {
        const uint64_t step = std::abs(major - major1);
        // Adding half of run rounds to the nearest pixel. From (0, 0) to (4, 2) the steps 0 to 4
        // give offsets 0, 1, 1, 2, 2. For int coordinates both factors are below 2^32, so the
        // unsigned 64-bit sum cannot overflow.
        const auto offset = static_cast<int64_t>((step * rise + run / 2) / run);
        visit(major, static_cast<int>(minor2 < minor1 ? minor1 - offset : minor1 + offset));
    }
}

// Xiaolin Wu's line for |slope| <= 1: calls plot(x, y, coverage), between the ends only for 0 <= x < limit.
template <typename Plot>
void walkLineAA(float x1, float y1, float x2, float y2, int limit, Plot plot) {
    // The walk goes towards growing x, so the ends are swapped together when needed.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // Equal ends would give 0 / 0; any finite slope serves for a single point.
    const float gradient = x1 == x2 ? 1 : (y2 - y1) / (x2 - x1);
    if (!std::isfinite(gradient)) {
        return;
    }

    // Shares the weight between the two pixels that the line passes between: y = 10.25 gives 0.75
    // of it to 10 and 0.25 to 11. A y that is not finite draws nothing; toCoordinate copes with it
    // before the test.
    const auto plotPair = [&](int x, float y, float weight) {
        const int top = toCoordinate(std::floor(y));
        if (std::isfinite(y)) {
            plot(x, top, (1 - fractionOf(y)) * weight);
            plot(x, top + 1, fractionOf(y) * weight);
        }
    };
    const auto plotEnd = [&](float x, float y) {
        const float endX = std::round(x);
        // Follows the line to the centre of the end pixel. For x = 3.2, y = 5 and a gradient of
        // 0.5, endX is 3 and endY 4.9. The loop below continues from this value at the first end.
        const float endY = y + gradient * (endX - x);
        plotPair(toCoordinate(endX), endY, 1 - fractionOf(x + 0.5f));
        return endY;
    };
    const float firstY = plotEnd(x1, y1);
    plotEnd(x2, y2);

    const float firstX = std::round(x1);
    // The end columns are left out because plotEnd has already blended them, and a second blend
    // would make them stronger.
    const Span span = clip(toCoordinate(firstX) + 1, toCoordinate(std::round(x2)) - 1, limit);
    // Jumps directly to the line's height at the first visible column, however far outside the
    // image the line begins.
    float y = firstY + gradient * (static_cast<float>(span.begin) - firstX);
    for (int x = span.begin; x < span.end; x++) {
        plotPair(x, y, 1);
        y += gradient;
    }
}

// How many of a pixel's four sample points have a squared distance between low and high.
uint32_t samplesInRing(float dx, float dy, float low, float high) {
    uint32_t samples = 0;
    for (const float sampleX : {dx - 0.25f, dx + 0.25f}) {
        for (const float sampleY : {dy - 0.25f, dy + 0.25f}) {
            const float distance = square(sampleX) + square(sampleY);
            samples += distance > low && distance < high;
        }
    }
    return samples;
}

// Doubles hold pixel coordinates and their products exactly, and cannot overflow.
struct Corner {
    double x;
    double y;

    bool operator==(const Corner& other) const { return x == other.x && y == other.y; }
};

bool hasEqualCorners(const std::array<Corner, 4>& corners) {
    // Every corner matches itself, so a count above 1 means a duplicate.
    return std::any_of(corners.begin(), corners.end(),
                       [&](const Corner& corner) { return std::count(corners.begin(), corners.end(), corner) > 1; });
}

// One side of a convex shape, which covers pixels by their distance from it.
class Edge {
public:
    // The cross product in side() is the distance from the line times the edge's length; dividing
    // by the length and multiplying by 10 gives tenths of a pixel. The sign is chosen so that the
    // inside point comes out positive, which lets the corners run either way round. The ends must
    // differ, or the length is 0.
    Edge(Corner from, Corner to, Corner inside) : origin(from), dx(to.x - from.x), dy(to.y - from.y) {
        const auto tenths = static_cast<float>(10 / std::sqrt(dx * dx + dy * dy));
        // Set last, because side() reads the origin and both differences.
        scale = side(inside) >= 0 ? tenths : -tenths;
    }

    // From 0 (outside) over 2 (on the edge) to 4 (inside).
    uint32_t coverage(Corner point) const {
        constexpr float FULLY_INSIDE = 7; // tenths of a pixel
        const float distance = std::clamp(static_cast<float>(side(point)) * scale, -FULLY_INSIDE, FULLY_INSIDE);
        // Integer division truncates towards zero, which gives five levels. At 0.4 pixels inside,
        // 2 + 8 / 7 is 3; at 0.4 outside, 2 - 8 / 7 is 1. The full 4 and the 0 need 0.7 pixels or
        // more.
        return 2 + 2 * static_cast<int>(distance) / static_cast<int>(FULLY_INSIDE);
    }

private:
    double side(Corner point) const { return dx * (point.y - origin.y) - dy * (point.x - origin.x); }

    Corner origin;
    double dx;
    double dy;
    float scale;
};

// Multiplies the four coverages. Well inside, 4 * 4 * 4 * 4 is 256, which the cap brings down to
// opaque; on one edge and well inside the others the result is 128, about half. A 0 from one edge
// settles the pixel.
uint32_t alphaInside(const std::array<Edge, 4>& edges, Corner point) {
    uint32_t alpha = 1;
    for (const Edge& edge : edges) {
        alpha *= edge.coverage(point);
        if (alpha == 0) {
            break;
        }
    }
    return std::min(alpha, ALPHA_OPAQUE);
}

// The extra pixel on each side makes room for the softened rim. In 64 bits, the extremes of int
// can be widened without overflow.
Span clipWithBorder(std::initializer_list<int64_t> coordinates, int limit) {
    return clip(std::min(coordinates) - 1, std::max(coordinates) + 1, limit);
}

} // namespace

void Image::drawPixel(int x, int y, uint32_t color) {
    if (contains(x, y)) {
        row(y)[x] = color;
    }
}

void Image::blendPixel(int x, int y, uint32_t color) {
    if (contains(x, y)) {
        row(y)[x] = blend(row(y)[x], color);
    }
}

void Image::drawLine(int x1, int y1, int x2, int y2, uint32_t color) {
    // Walks along the longer direction, so the line has a pixel at each step and no gaps. For
    // steep lines x and y change places, and the lambda swaps them back. Differences are taken in
    // 64 bits because two ints can lie further apart than int holds.
    if (std::abs(int64_t{y2} - y1) > std::abs(int64_t{x2} - x1)) {
        walkLine(y1, x1, y2, x2, height, [&](int y, int x) { drawPixel(x, y, color); });
    } else {
        walkLine(x1, y1, x2, y2, width, [&](int x, int y) { drawPixel(x, y, color); });
    }
}

void Image::drawRectangle(int x1, int y1, int x2, int y2, uint32_t color) {
    // The sides share their corners, which are drawn twice; that makes no difference as drawPixel
    // overwrites.
    drawLine(x1, y1, x1, y2, color);
    drawLine(x1, y2, x2, y2, color);
    drawLine(x2, y2, x2, y1, color);
    drawLine(x2, y1, x1, y1, color);
}

void Image::fillRectangle(int x1, int y1, int x2, int y2, uint32_t color) {
    // Sorting lets the two corners be given in either order.
    const Span columns = clip(std::min(x1, x2), std::max(x1, x2), width);
    const Span rows = clip(std::min(y1, y2), std::max(y1, y2), height);
    for (int y = rows.begin; y < rows.end; y++) {
        uint32_t* line = row(y);
        for (int x = columns.begin; x < columns.end; x++) {
            line[x] = blend(line[x], color);
        }
    }
}

void Image::fillRectangle(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, uint32_t color) {
    const auto at = [](int x, int y) { return Corner{static_cast<double>(x), static_cast<double>(y)}; };
    const std::array<Corner, 4> corners{at(x1, y1), at(x2, y2), at(x3, y3), at(x4, y4)};
    // Two equal neighbouring corners would make an edge of length 0, by which Edge would divide.
    if (hasEqualCorners(corners)) {
        LOG_WARN("Requested with some identical points, skipping, fix calling code");
        return;
    }

    // Not rounded to a pixel: in a thin shape that would put the centre on or beyond an edge.
    const auto& [a, b, c, d] = corners;
    // The mean of the corners of a convex shape lies inside it and tells each edge which side to
    // fill. The corners must be given in order around the shape, since each edge joins neighbours.
    const Corner centre{(a.x + b.x + c.x + d.x) / 4, (a.y + b.y + c.y + d.y) / 4};
    const std::array<Edge, 4> edges{Edge(a, b, centre), Edge(b, c, centre), Edge(c, d, centre), Edge(d, a, centre)};

    const Span columns = clipWithBorder({x1, x2, x3, x4}, width);
    const Span rows = clipWithBorder({y1, y2, y3, y4}, height);
    for (int y = rows.begin; y < rows.end; y++) {
        bool entered = false;
        for (int x = columns.begin; x < columns.end; x++) {
            const uint32_t alpha = alphaInside(edges, at(x, y));
            if (alpha != 0) {
                blendPixel(x, y, withAlpha(color, alpha));
                // A convex shape covers one unbroken run in a row, so the first uncovered pixel
                // after it ends the row.
                entered = true;
            } else if (entered) {
                break;
            }
        }
    }
}

void Image::drawLineAA(float x1, float y1, float x2, float y2, uint32_t color) {
    // Stored because plot takes its colour from here, also when it is called later from outside.
    drawColor = color;
    // An infinite or NaN coordinate makes its difference infinite or NaN too, so this covers all
    // four.
    if (!std::isfinite(x2 - x1) || !std::isfinite(y2 - y1)) {
        return;
    }
    if (std::abs(y2 - y1) > std::abs(x2 - x1)) {
        walkLineAA(y1, x1, y2, x2, height, [this](int y, int x, float coverage) { plot(x, y, coverage); });
    } else {
        walkLineAA(x1, y1, x2, y2, width, [this](int x, int y, float coverage) { plot(x, y, coverage); });
    }
}

void Image::plot(int x, int y, float brightness) {
    // Brightness runs from 0 to 1, and the cast truncates: 0.5 gives an alpha of 127.
    blendPixel(x, y, withAlpha(drawColor, static_cast<int>(brightness * 255)));
}

void Image::drawCircle(int x, int y, int radius, uint32_t color) {
    // The ring is one pixel wide, from r - 0.5 to r + 0.5. The inner and outer bounds lie a pixel
    // further off, so that pixels cut by the ring are still sampled.
    const auto r = static_cast<float>(radius);
    const float inner = square(r - 1.5f);
    const float low = square(r - 0.5f);
    const float high = square(r + 0.5f);
    const float outer = square(r + 1.5f);

    const Span rows = clipAround(y, int64_t{radius} + 1, height);
    for (int py = rows.begin; py < rows.end; py++) {
        const auto dy = static_cast<float>(int64_t{py} - y);
        // Half the width of this row within the outer bound. The rows reach at most radius + 1, so
        // the root's argument stays positive: for radius 10 and dy = 11 it is 132.25 - 121, giving
        // 3 columns each side.
        const Span columns = clipAround(x, static_cast<int64_t>(std::sqrt(outer - square(dy))), width);
        for (int64_t px = columns.begin; px < columns.end; px++) {
            const auto dx = static_cast<float>(px - x);
            if (dx < 0 && square(dx) + square(dy) < inner) {
                // Mirrors the column about the centre. With x = 100, radius 10 and dy = 0, column
                // 92 is the first in the hole; px becomes 108 and the loop goes on at 109. Jumping
                // only while dx is negative keeps the walk moving right. The mirrored column may
                // exceed int, hence the 64-bit px.
                px = x + (x - px); // across the hole
                continue;
            }
            const uint32_t alpha = samplesInRing(dx, dy, low, high) * ALPHA_OPAQUE / 4;
            blendPixel(static_cast<int>(px), py, withAlpha(color, alpha));
        }
    }
}

void Image::fillCircle(int x, int y, int radius, uint32_t color) {
    // Circles that cannot be seen are dropped before a disc is built for them.
    if (radius <= 0 || clipAround(x, radius, width).empty() || clipAround(y, radius, height).empty()) {
        return;
    }

    // Radius in the upper half and colour in the lower: radius 5 with 0xFF112233 has the key
    // 0x00000005FF112233. A new entry starts as null and is filled through the reference.
    std::shared_ptr<Image>& disc = circleCache[static_cast<uint64_t>(radius) << 32 | color];
    if (!disc) {
        const int64_t side = 2 * int64_t{radius} + 1;
        // Checked while still 64 bits wide, because the constructor below takes int.
        checkedPixelCount(side, side);
        disc = std::make_shared<Image>(side, side, 0x00FFFFFF);
        disc->fillCircleCacheImage(radius, radius, radius, color);
    }
    blendImage0(*disc, x - radius, y - radius);
}

void Image::fillCircleCacheImage(int x, int y, int radius, uint32_t color) {
    // Coverage falls from 1 at radius - 0.5 to 0 at radius + 0.5. For radius 10, a distance of 9.5
    // gives alpha 255 and a distance of 10 gives 127.
    const float rim = static_cast<float>(radius) + 0.5f;
    const Span columns = clipAround(x, radius, width);
    const Span rows = clipAround(y, radius, height);
    for (int py = rows.begin; py < rows.end; py++) {
        for (int px = columns.begin; px < columns.end; px++) {
            const auto distance = static_cast<float>(std::hypot(int64_t{px} - x, int64_t{py} - y));
            const float coverage = std::clamp(rim - distance, 0.0f, 1.0f);
            blendPixel(px, py, withAlpha(color, static_cast<uint32_t>(coverage * 255)));
        }
    }
}

} // namespace img

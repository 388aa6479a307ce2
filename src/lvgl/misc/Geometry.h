// The points, sizes and rectangles that the layer computes with.
#pragma once

#include "lvgl/misc/lv_area.h"

#include <algorithm>

namespace lvgl {

struct Point {
    int x = 0;
    int y = 0;

    Point operator+(Point other) const { return {x + other.x, y + other.y}; }
    Point operator-(Point other) const { return {x - other.x, y - other.y}; }
};

struct Size {
    int width = 0;
    int height = 0;

    bool operator==(Size other) const { return width == other.width && height == other.height; }
    bool operator!=(Size other) const { return !(*this == other); }
};

// right() and bottom() lie just outside the rectangle.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    static Rect at(Point origin, Size size) { return {origin.x, origin.y, size.width, size.height}; }
    static Rect fromEdges(int left, int top, int right, int bottom) {
        return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
    }
    static Rect fromArea(const lv_area_t& area) { return fromEdges(area.x1, area.y1, area.x2 + 1, area.y2 + 1); }
    lv_area_t toArea() const { return {x, y, right() - 1, bottom() - 1}; }

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }
    bool isEmpty() const { return width <= 0 || height <= 0; }

    bool operator==(const Rect& other) const { return x == other.x && y == other.y && size() == other.size(); }
    bool operator!=(const Rect& other) const { return !(*this == other); }

    bool contains(Point point) const { return point.x >= x && point.x < right() && point.y >= y && point.y < bottom(); }
    bool contains(const Rect& other) const {
        return other.x >= x && other.y >= y && other.right() <= right() && other.bottom() <= bottom();
    }
    bool overlaps(const Rect& other) const {
        return other.y < bottom() && y < other.bottom() && other.x < right() && x < other.right() && !isEmpty() &&
               !other.isEmpty();
    }

    Rect movedBy(Point offset) const { return at(origin() + offset, size()); }
    Rect inset(int distance) const {
        return fromEdges(x + distance, y + distance, right() - distance, bottom() - distance);
    }
    Rect intersected(const Rect& other) const {
        return fromEdges(std::max(x, other.x), std::max(y, other.y), std::min(right(), other.right()),
                         std::min(bottom(), other.bottom()));
    }
    Rect united(const Rect& other) const {
        return fromEdges(std::min(x, other.x), std::min(y, other.y), std::max(right(), other.right()),
                         std::max(bottom(), other.bottom()));
    }

    // A rectangle of the given size with the same centre.
    Rect centered(Size inner) const {
        return at({x + (width - inner.width) / 2, y + (height - inner.height) / 2}, inner);
    }
};

} // namespace lvgl

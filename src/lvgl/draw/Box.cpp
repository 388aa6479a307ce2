#include "lvgl/draw/Box.h"

#include <cmath>

namespace lvgl {

namespace {

using Body = lv_style_t::Body;

// How much of a pixel lies inside a circle, given the distance between their centres.
float coverage(float distance, int radius) {
    return std::clamp(static_cast<float>(radius) - distance + 0.5F, 0.0F, 1.0F);
}

lv_opa_t scaled(lv_opa_t opacity, float share) {
    return static_cast<lv_opa_t>(std::lround(opacity * share));
}

class BoxPainter {
public:
    BoxPainter(const Canvas& canvas, const Rect& area, const Body& body)
        : canvas(canvas), area(area), body(body), radius(limitToHalf(body.radius)),
          borderWidth(limitToHalf(body.border.width)) {}

    void paint() const {
        if (body.opa != LV_OPA_TRANSP) {
            paintFilling();
        }
        if (borderWidth > 0) {
            paintBorderSides();
        }
        if (body.opa != LV_OPA_TRANSP || hasFullBorder()) {
            paintCorners();
        }
    }

private:
    int limitToHalf(int length) const { return std::clamp(length, 0, std::min(area.width, area.height) / 2); }
    bool hasFullBorder() const { return borderWidth > 0 && body.border.part == LV_BORDER_FULL; }

    lv_color_t colorOfRow(int y) const {
        const int share = (y - area.y) * LV_OPA_COVER / std::max(area.height - 1, 1);
        return lv_color_mix(body.grad_color, body.main_color, static_cast<lv_opa_t>(share));
    }

    // Everything but the four corner squares.
    void paintFilling() const {
        fillRows({area.x + radius, area.y, area.width - 2 * radius, radius});
        fillRows({area.x, area.y + radius, area.width, area.height - 2 * radius});
        fillRows({area.x + radius, area.bottom() - radius, area.width - 2 * radius, radius});
    }

    void fillRows(const Rect& rows) const {
        if (body.main_color.full == body.grad_color.full) {
            canvas.fill(rows, body.main_color, body.opa);
            return;
        }
        const Rect visible = rows.intersected(canvas.clip());
        for (int y = visible.y; y < visible.bottom(); ++y) {
            canvas.fill({visible.x, y, visible.width, 1}, colorOfRow(y), body.opa);
        }
    }

    // The straight stretches between the corners. Only a full border goes round the corners as well.
    void paintBorderSides() const {
        const int corner = hasFullBorder() ? std::max(radius, borderWidth) : radius;
        const int width = area.width - 2 * radius;
        const int height = area.height - 2 * corner;
        paintSide(LV_BORDER_TOP, {area.x + radius, area.y, width, borderWidth});
        paintSide(LV_BORDER_BOTTOM, {area.x + radius, area.bottom() - borderWidth, width, borderWidth});
        paintSide(LV_BORDER_LEFT, {area.x, area.y + corner, borderWidth, height});
        paintSide(LV_BORDER_RIGHT, {area.right() - borderWidth, area.y + corner, borderWidth, height});

        // A border thicker than the radius leaves a gap next to each corner square.
        for (const int x : {area.x, area.right() - radius}) {
            for (const int y : {area.y + radius, area.bottom() - corner}) {
                canvas.fill({x, y, radius, corner - radius}, body.border.color, body.border.opa);
            }
        }
    }

    void paintSide(lv_border_part_t part, const Rect& side) const {
        if (body.border.part & part) {
            canvas.fill(side, body.border.color, body.border.opa);
        }
    }

    void paintCorners() const {
        const Rect centers = area.inset(radius);
        const Size square{radius, radius};
        paintCorner(Rect::at(area.origin(), square), centers.origin());
        paintCorner(Rect::at({centers.right(), area.y}, square), {centers.right(), centers.y});
        paintCorner(Rect::at({area.x, centers.bottom()}, square), {centers.x, centers.bottom()});
        paintCorner(Rect::at({centers.right(), centers.bottom()}, square), {centers.right(), centers.bottom()});
    }

    void paintCorner(const Rect& square, Point center) const {
        const Rect visible = square.intersected(canvas.clip());
        for (int y = visible.y; y < visible.bottom(); ++y) {
            const lv_color_t color = colorOfRow(y);
            for (int x = visible.x; x < visible.right(); ++x) {
                const float distance =
                    std::hypot(static_cast<float>(x - center.x) + 0.5F, static_cast<float>(y - center.y) + 0.5F);
                paintCornerPixel(*canvas.at(x, y), color, distance);
            }
        }
    }

    // Filling and border are composed first and cut by the outline together, so that no filling shows outside.
    void paintCornerPixel(lv_color_t& pixel, lv_color_t color, float distance) const {
        lv_color_t inside = pixel;
        blend(inside, color, body.opa);
        if (hasFullBorder()) {
            blend(inside, body.border.color, scaled(body.border.opa, 1.0F - coverage(distance, radius - borderWidth)));
        }
        blend(pixel, inside, scaled(LV_OPA_COVER, coverage(distance, radius)));
    }

    const Canvas& canvas;
    const Rect& area;
    const Body& body;
    const int radius;
    const int borderWidth;
};

} // namespace

void drawBox(const Canvas& canvas, const Rect& area, const Body& body) {
    if (area.overlaps(canvas.clip())) {
        BoxPainter(canvas, area, body).paint();
    }
}

} // namespace lvgl

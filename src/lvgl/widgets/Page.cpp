#include "lvgl/widgets/Page.h"

#include "lvgl/core/Widget.h"
#include "lvgl/draw/Box.h"
#include "lvgl/misc/ScopedValue.h"
#include "lvgl/themes/Theme.h"

namespace lvgl {

namespace {

constexpr Size DEFAULT_SIZE{240, 180};
constexpr int MIN_THUMB_LENGTH = 28;

// The strip along the right edge in which a press takes hold of the scroll bar.
constexpr int SCROLLBAR_REACH = 14;

// Products of content lengths outgrow 32 bits.
int scale(int value, int numerator, int denominator) {
    return static_cast<int>(int64_t{value} * numerator / std::max(denominator, 1));
}

struct Span {
    int offset;
    int length;
};

Span thumbSpan(int trackLength, int viewLength, int contentLength, int position) {
    const int length = std::min(std::max(scale(trackLength, viewLength, contentLength), MIN_THUMB_LENGTH), trackLength);
    return {scale(trackLength - length, position, contentLength - viewLength), length};
}

} // namespace

class Page::Scrollable : public Object {
public:
    Scrollable(Page& page, const lv_style_t* style) : Object(style), page(page) { setClickable(false); }

    const char* typeName() const override { return "lv_scrl"; }
    Rect roomForChildren() const override { return inside(Rect::at({}, page.viewport().size()), padding()); }

protected:
    void onStyleChanged() override { page.refreshContent(); }
    void onChildChanged(Object* child) override { page.refreshContent(child); }
    bool childrenFollowSize() const override { return !page.placesContent(); }

private:
    Page& page;
};

Page::Page(const lv_style_t* style, const lv_style_t* contentStyle, Size size)
    : Object(style, size), scrollable(addPart<Scrollable>(*this, contentStyle)), barStyle(theme().page.sb) {}

bool Page::canScroll(Axis axis) const {
    return (axis == Axis::HORIZONTAL ? scrollRange().x : scrollRange().y) > 0;
}

void Page::setScrollbarMode(lv_sb_mode_t mode) {
    barMode = mode;
    invalidate();
}

Size Page::arrangeContent(Object*) {
    Size needed;
    for (const Object* child : scrollable.visibleChildren()) {
        const Size extent = child->extentInParent();
        needed = {std::max(needed.width, extent.width + scrollable.padding().right),
                  std::max(needed.height, extent.height + scrollable.padding().bottom)};
    }
    return needed;
}

void Page::refreshContent(Object* changed) {
    if (refreshing) {
        return;
    }
    const ScopedValue guard(refreshing, true);
    const Size needed = arrangeContent(changed);
    const Rect view = viewport();
    scrollable.resize({std::max(needed.width, view.width), std::max(needed.height, view.height)});
    scrollTo(scrollPosition());
}

Point Page::scrollRange() const {
    const Rect view = viewport();
    return {std::max(scrollable.size().width - view.width, 0), std::max(scrollable.size().height - view.height, 0)};
}

void Page::scrollTo(Point position) {
    const Point range = scrollRange();
    scrollable.moveTo(viewport().origin() -
                      Point{std::clamp(position.x, 0, range.x), std::clamp(position.y, 0, range.y)});
}

Rect Page::scrollbarTrack() const {
    return inside(viewport(), barStyle.body.padding);
}

Rect Page::thumb(Axis axis) const {
    const Rect track = scrollbarTrack();
    const int thickness = barStyle.body.padding.inner;
    if (axis == Axis::HORIZONTAL) {
        const Span span = thumbSpan(track.width, viewport().width, scrollable.size().width, scrollPosition().x);
        return {track.x + span.offset, track.bottom() - thickness, span.length, thickness};
    }
    const Span span = thumbSpan(track.height, viewport().height, scrollable.size().height, scrollPosition().y);
    return {track.right() - thickness, track.y + span.offset, thickness, span.length};
}

void Page::moveThumbTo(int top) {
    const Rect track = scrollbarTrack();
    const int travel = track.height - thumb(Axis::VERTICAL).height;
    scrollTo({scrollPosition().x, scale(scrollRange().y, std::clamp(top - track.y, 0, travel), travel)});
}

bool Page::interceptsPress(Point point) const {
    return showsScrollbar(Axis::VERTICAL) && point.x >= viewport().right() - SCROLLBAR_REACH;
}

void Page::onPressed(Pointer& pointer) {
    const Point point = localPoint(pointer);
    if (!interceptsPress(point)) {
        return;
    }
    const Rect bar = thumb(Axis::VERTICAL);
    if (point.y >= bar.y && point.y < bar.bottom()) {
        thumbGrip = point.y - bar.y;
    } else {
        thumbGrip = bar.height / 2;
        moveThumbTo(point.y - *thumbGrip);
    }
}

void Page::onPressing(Pointer& pointer) {
    if (!thumbGrip) {
        Object::onPressing(pointer);
    } else if (const int top = localPoint(pointer).y - *thumbGrip; top != thumb(Axis::VERTICAL).y) {
        moveThumbTo(top);
    }
}

void Page::drawAboveChildren(const Canvas& canvas, const Rect& area) const {
    const Canvas inView = canvas.clippedTo(viewport().movedBy(area.origin()));
    for (const Axis axis : {Axis::HORIZONTAL, Axis::VERTICAL}) {
        if (showsScrollbar(axis)) {
            drawBox(inView, thumb(axis).movedBy(area.origin()), barStyle.body);
        }
    }
}

} // namespace lvgl

using namespace lvgl;

lv_obj_t* lv_page_create(lv_obj_t* parent, const lv_obj_t* copy) {
    return create<Page>(parent, copy, &theme().page.bg, &theme().page.scrl, DEFAULT_SIZE);
}

lv_obj_t* lv_page_get_scrl(const lv_obj_t* page) {
    const auto* widget = as<Page>(page);
    return widget ? &widget->content() : nullptr;
}

void lv_page_set_sb_mode(lv_obj_t* page, lv_sb_mode_t mode) {
    if (auto* widget = as<Page>(page)) {
        widget->setScrollbarMode(mode);
    }
}

lv_sb_mode_t lv_page_get_sb_mode(const lv_obj_t* page) {
    const auto* widget = as<Page>(page);
    return widget ? widget->scrollbarMode() : LV_SB_MODE_OFF;
}

void lv_page_scroll_ver(lv_obj_t* page, lv_coord_t dist) {
    if (auto* widget = as<Page>(page)) {
        widget->dragBy({0, dist});
    }
}

lv_coord_t lv_page_get_fit_width(const lv_obj_t* page) {
    const auto* widget = as<Page>(page);
    return widget ? widget->fitWidth() : 0;
}

/*
 * Shows a value within a range as a partly filled track. Setting a value clamps and stores it at
 * once, then starts an animation whose callback updates the displayed value and requests a redraw.
 * Drawing reads only that displayed value, while callers asking for the value get the final one.
 */
#include "lvgl/widgets/Bar.h"

#include "lvgl/core/Widget.h"
#include "lvgl/draw/Box.h"
#include "lvgl/themes/Theme.h"

namespace lvgl {

namespace {

constexpr Size DEFAULT_SIZE{200, 10};

// The product is formed in 64 bits so that it cannot overflow. An empty range or length yields 0
// instead of a division by zero.
int scaleRounded(int value, int numerator, int denominator) {
    return denominator > 0 ? static_cast<int>((int64_t{value} * numerator + denominator / 2) / denominator) : 0;
}

} // namespace

Bar::Bar(Size size)
    : Object(&theme().bar.bg, size), indicatorStyle(theme().bar.indic), moving([this](int value) {
          shown = value;
          invalidate();
      }) {
    setClickable(false);
}

void Bar::setRange(int newMin, int newMax) {
    if (newMin > newMax) {
        LV_LOG_WARN("A range cannot end before it starts");
        return;
    }
    min = newMin;
    max = newMax;
    // Clamps the stored value to the new range, without animation.
    setValue(current, LV_ANIM_OFF);
}

void Bar::setValue(int newValue, lv_anim_enable_t anim) {
    current = std::clamp(newValue, min, max);
    // Starting from the displayed value lets a change during an animation continue from what is
    // visible.
    moving.start(shown, current, Animation::durationFor(anim));
}

int Bar::shownOffset(int length) const {
    return scaleRounded(shown - min, length, max - min);
}

// Offsets beyond the ends are clamped. With a range of 0 to 100 over 200 pixels, offset 67 gives
// 33.5, rounded to 34.
int Bar::valueAt(int offset, int length) const {
    return min + scaleRounded(std::max(std::min(offset, length), 0), max - min, length);
}

void Bar::drawTrack(const Canvas& canvas, const Rect& track, int filledWidth) const {
    drawBox(canvas, track, style().body);
    drawBox(canvas, {track.x, track.y, filledWidth, track.height}, indicatorStyle.body);
}

void Bar::draw(const Canvas& canvas, const Rect& area) const {
    drawTrack(canvas, area, shownOffset(area.width));
}

} // namespace lvgl

using namespace lvgl;

lv_obj_t* lv_bar_create(lv_obj_t* parent, const lv_obj_t* copy) {
    return create<Bar>(parent, copy, DEFAULT_SIZE);
}

void lv_bar_set_range(lv_obj_t* bar, int16_t min, int16_t max) {
    if (auto* widget = as<Bar>(bar)) {
        widget->setRange(min, max);
    }
}

void lv_bar_set_value(lv_obj_t* bar, int16_t value, lv_anim_enable_t anim) {
    if (auto* widget = as<Bar>(bar)) {
        widget->setValue(value, anim);
    }
}

int16_t lv_bar_get_value(const lv_obj_t* bar) {
    const auto* widget = as<Bar>(bar);
    return static_cast<int16_t>(widget ? widget->value() : 0);
}

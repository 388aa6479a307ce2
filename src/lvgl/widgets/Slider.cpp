#include "lvgl/widgets/lv_slider.h"

#include "lvgl/core/Widget.h"
#include "lvgl/draw/Box.h"
#include "lvgl/themes/Theme.h"
#include "lvgl/widgets/Bar.h"

namespace lvgl {

namespace {

constexpr Size DEFAULT_SIZE{200, 30};
constexpr int KNOB_SIDE = 22;
constexpr int TRACK_THICKNESS = 6;

class Slider : public Bar {
public:
    Slider() : Bar(DEFAULT_SIZE) { setClickable(true); }

    const char* typeName() const override { return "lv_slider"; }

    void setKnobInside(bool inside) {
        knobInside = inside;
        invalidate();
    }

protected:
    // The knob does not jump when it is taken hold of off centre; a press beside it fetches it.
    void onPressed(Pointer& pointer) override {
        const int offset = localPoint(pointer).x - knob().x;
        grip = offset >= 0 && offset < knobSide() ? offset : knobSide() / 2;
        invalidate();
        follow(pointer);
    }

    void onPressing(Pointer& pointer) override { follow(pointer); }

    void onPressLost() override {
        grip.reset();
        invalidate();
    }

    void onReleased(Pointer& pointer) override {
        follow(pointer);
        onPressLost();
    }

    void draw(const Canvas& canvas, const Rect& area) const override {
        const Rect track = area.centered({knobInside ? area.width : travel(), TRACK_THICKNESS});
        const Rect place = knob().movedBy(area.origin());
        drawTrack(canvas, track, place.x + knobSide() / 2 - track.x);
        drawBox(canvas, place, (grip ? heldKnobStyle : knobStyle).body);
    }

private:
    int knobSide() const { return std::min(KNOB_SIDE, size().height); }
    int travel() const { return std::max(size().width - knobSide(), 0); }
    Rect knob() const { return {shownOffset(travel()), (size().height - knobSide()) / 2, knobSide(), knobSide()}; }

    void follow(const Pointer& pointer) {
        const int knobX = localPoint(pointer).x - grip.value_or(0);
        const int wanted = valueAt(knobX, travel());
        if (grip && knobX != knob().x && wanted != value()) {
            setValue(wanted, LV_ANIM_OFF);
            sendEvent(LV_EVENT_VALUE_CHANGED);
        }
    }

    const lv_style_t& knobStyle = theme().bar.knob;
    const lv_style_t& heldKnobStyle = theme().bar.knob_pr;
    bool knobInside = false;
    std::optional<int> grip; // how far from its left edge the knob is held
};

} // namespace

} // namespace lvgl

using namespace lvgl;

lv_obj_t* lv_slider_create(lv_obj_t* parent, const lv_obj_t* copy) {
    return create<Slider>(parent, copy);
}

void lv_slider_set_range(lv_obj_t* slider, int16_t min, int16_t max) {
    lv_bar_set_range(slider, min, max);
}

void lv_slider_set_value(lv_obj_t* slider, int16_t value, lv_anim_enable_t anim) {
    lv_bar_set_value(slider, value, anim);
}

int16_t lv_slider_get_value(const lv_obj_t* slider) {
    return lv_bar_get_value(slider);
}

void lv_slider_set_knob_in(lv_obj_t* slider, bool inside) {
    if (auto* widget = as<Slider>(slider)) {
        widget->setKnobInside(inside);
    }
}

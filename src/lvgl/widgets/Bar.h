// The bar behind lv_bar.h, and the base of the slider.
#pragma once

#include "lvgl/core/Animation.h"
#include "lvgl/core/Object.h"
#include "lvgl/widgets/lv_bar.h"

namespace lvgl {

class Bar : public Object {
public:
    explicit Bar(Size size);

    const char* typeName() const override { return "lv_bar"; }

    void setRange(int newMin, int newMax);
    void setValue(int newValue, lv_anim_enable_t anim);
    int value() const { return current; }

protected:
    // Between the range and a stretch of `length` pixels.
    int shownOffset(int length) const;
    int valueAt(int offset, int length) const;

    void drawTrack(const Canvas& canvas, const Rect& track, int filledWidth) const;
    void draw(const Canvas& canvas, const Rect& area) const override;
    bool isOpaque() const override { return false; }

private:
    const lv_style_t& indicatorStyle;
    int min = 0;
    int max = 100;
    int current = 0;
    int shown = 0; // lags behind during an animation
    Animation moving;
};

} // namespace lvgl

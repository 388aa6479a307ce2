// The container behind lv_cont.h.
#pragma once

#include "lvgl/core/Object.h"
#include "lvgl/widgets/lv_cont.h"

namespace lvgl {

class Container : public Object {
public:
    // The fields are filled by position from a brace list, so their order must stay left, right,
    // top, bottom.
    struct Fit {
        lv_fit_t left = LV_FIT_NONE;
        lv_fit_t right = LV_FIT_NONE;
        lv_fit_t top = LV_FIT_NONE;
        lv_fit_t bottom = LV_FIT_NONE;
    };

    using Object::Object;

    const char* typeName() const override { return "lv_cont"; }
    Rect roomForChildren() const override;

    void setLayout(lv_layout_t newLayout);
    void setFit(const Fit& newFit);

protected:
    void onResized() override { refresh(); }
    void onParentResized() override;
    void onStyleChanged() override { refresh(); }
    void onChildChanged(Object*) override { refresh(); }
    // One tight edge is enough to turn this off, since the size then follows the children and the
    // two would chase each other.
    bool childrenFollowSize() const override { return !isTight(Axis::HORIZONTAL) && !isTight(Axis::VERTICAL); }

private:
    bool isTight(Axis axis) const;
    void refresh();
    void floodParent();
    void arrangeChildren();
    void wrapChildren();

    lv_layout_t layout = LV_LAYOUT_OFF;
    Fit fit;
    // True while refresh() runs. It stops the hooks above from starting a second pass in the
    // middle of the first.
    bool refreshing = false;
};

} // namespace lvgl

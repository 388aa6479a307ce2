#include "gui/widgets/Container.h"

#include "lvgl/lvgl.h"

namespace orvix {

namespace {

lv_fit_t toLVFit(Container::Fit fit) {
    switch (fit) {
    case Container::Fit::TIGHT:
        return LV_FIT_TIGHT;
    case Container::Fit::FLOOD:
        return LV_FIT_FLOOD;
    case Container::Fit::FILL:
        return LV_FIT_FILL;
    default:
        return LV_FIT_NONE;
    }
}

} // namespace

Container::Container(std::shared_ptr<Widget> parent) : Widget(std::move(parent)) {
    setObj(lv_cont_create(parentObj(), nullptr));
}

Container::Container() : Widget(nullptr) {
    setObj(lv_cont_create(lv_layer_top(), nullptr));
}

void Container::setFit(Fit horizontal, Fit vertical) {
    lv_cont_set_fit2(obj(), toLVFit(horizontal), toLVFit(vertical));
}

void Container::setLayoutGrid() {
    lv_cont_set_layout(obj(), LV_LAYOUT_GRID);
}

} // namespace orvix

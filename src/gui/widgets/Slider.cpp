#include "gui/widgets/Slider.h"

#include "gui/Callbacks.h"

namespace orvix {

Slider::Slider(std::shared_ptr<Widget> parent, int min, int max) : Widget(std::move(parent)) {
    setObj(lv_slider_create(parentObj(), nullptr));
    lv_slider_set_range(obj(), min, max);
    lv_slider_set_knob_in(obj(), true);
}

void Slider::setCallback(Callback newCallback) {
    callback = std::move(newCallback);
    setAsUserData();
    lv_obj_set_event_cb(obj(), [](lv_obj_t* slider, lv_event_t event) {
        if (event == LV_EVENT_VALUE_CHANGED) {
            invokeCallback(wrapperOf<Slider>(slider)->callback, lv_slider_get_value(slider));
        }
    });
}

void Slider::setValue(int value) {
    lv_slider_set_value(obj(), value, LV_ANIM_OFF);
}

} // namespace orvix

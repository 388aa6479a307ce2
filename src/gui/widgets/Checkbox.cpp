#include "gui/widgets/Checkbox.h"

#include "gui/Callbacks.h"

namespace orvix {

Checkbox::Checkbox(std::shared_ptr<Widget> parent, const std::string& text) : Widget(std::move(parent)) {
    setObj(lv_cb_create(parentObj(), nullptr));
    lv_cb_set_text(obj(), text.c_str());
}

void Checkbox::setCallback(Callback newCallback) {
    callback = std::move(newCallback);
    setAsUserData();
    lv_obj_set_event_cb(obj(), [](lv_obj_t* box, lv_event_t event) {
        if (event == LV_EVENT_VALUE_CHANGED) {
            invokeCallback(wrapperOf<Checkbox>(box)->callback, lv_cb_is_checked(box));
        }
    });
}

void Checkbox::setChecked(bool checked) {
    lv_cb_set_checked(obj(), checked);
}

bool Checkbox::isChecked() const {
    return lv_cb_is_checked(obj());
}

} // namespace orvix

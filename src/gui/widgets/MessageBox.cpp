#include "gui/widgets/MessageBox.h"

#include "gui/Callbacks.h"

#include <algorithm>

namespace orvix {

MessageBox::MessageBox(std::shared_ptr<Widget> parent, const std::string& text) : Widget(std::move(parent)) {
    setObj(lv_mbox_create(parentObj(), nullptr));
    lv_mbox_set_text(obj(), text.c_str());
    lv_obj_set_width(obj(), lv_obj_get_width(parentObj()) / 2);

    setAsUserData();
    lv_obj_set_event_cb(obj(), [](lv_obj_t* box, lv_event_t event) {
        if (event == LV_EVENT_VALUE_CHANGED) {
            wrapperOf<MessageBox>(box)->onButton();
        }
    });
}

void MessageBox::addButton(const std::string& label, std::function<void()> callback) {
    buttonLabels.push_back(label);
    buttonCallbacks.push_back(std::move(callback));

    std::vector<const char*> map;
    for (const std::string& text : buttonLabels) {
        map.push_back(text.c_str());
    }
    map.push_back("");
    lv_mbox_add_btns(obj(), map.data());
}

void MessageBox::onButton() {
    const char* text = lv_mbox_get_active_btn_text(obj());
    if (!text) {
        return;
    }
    const auto label = std::find(buttonLabels.begin(), buttonLabels.end(), text);
    if (label != buttonLabels.end()) {
        invokeCallback(buttonCallbacks[label - buttonLabels.begin()]);
    }
}

} // namespace orvix

#include "gui/widgets/Keyboard.h"

#include "gui/Callbacks.h"

namespace orvix {

namespace {

// clang-format off
const char* const kb_map_num[] = {
    "+", "-", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", ".", "\n",
    ",", " ", LV_SYMBOL_BACKSPACE, LV_SYMBOL_LEFT, LV_SYMBOL_RIGHT, LV_SYMBOL_OK, "",
};

const char* const defaultMapWithoutEnter[] = {
    "1#", "q", "w", "e", "r", "t", "y", "u", "i", "o", "p", LV_SYMBOL_BACKSPACE, "\n",
    "ABC", "a", "s", "d", "f", "g", "h", "j", "k", "l", "\n",
    "_", "-", "z", "x", "c", "v", "b", "n", "m", ".", ",", ":", "\n",
    LV_SYMBOL_CLOSE, LV_SYMBOL_LEFT, " ", LV_SYMBOL_RIGHT, LV_SYMBOL_OK, "",
};
// clang-format on

} // namespace

Keyboard::Keyboard(std::shared_ptr<Widget> parent, std::shared_ptr<TextArea> textArea)
    : Widget(std::move(parent)), target(std::move(textArea)) {
    setObj(lv_kb_create(parentObj(), nullptr));
    lv_kb_set_cursor_manage(obj(), true);
    lv_kb_set_ta(obj(), target->obj());

    // The default handling of OK and close would detach the text area and delete the keyboard.
    setAsUserData();
    lv_obj_set_event_cb(obj(), [](lv_obj_t* keyboard, lv_event_t event) {
        if (event == LV_EVENT_VALUE_CHANGED) {
            lv_kb_def_event_cb(keyboard, event);
        } else if (event == LV_EVENT_APPLY) {
            invokeCallback(wrapperOf<Keyboard>(keyboard)->onOk);
        } else if (event == LV_EVENT_CANCEL) {
            invokeCallback(wrapperOf<Keyboard>(keyboard)->onCancel);
        }
    });
}

Keyboard::~Keyboard() {
    deleteObj();
}

void Keyboard::setOnOk(std::function<void()> callback) {
    onOk = std::move(callback);
}

bool Keyboard::hasOkAction() const {
    return static_cast<bool>(onOk);
}

void Keyboard::setOnCancel(std::function<void()> callback) {
    onCancel = std::move(callback);
}

void Keyboard::hideEnterKey() {
    lv_kb_set_map(obj(), defaultMapWithoutEnter);
}

void Keyboard::setNumericLayout() {
    lv_kb_set_map(obj(), kb_map_num);
}

} // namespace orvix

#include "gui/widgets/Screen.h"

#include "gui/Callbacks.h"

namespace orvix {

struct Screen::ResizeAdaptor {
    lv_signal_cb_t screenSignal = nullptr;
    std::function<void()> onResize;

    static lv_res_t onSignal(lv_obj_t* object, lv_signal_t signal, void* param) {
        const ResizeAdaptor& self = *wrapperOf<Screen>(object)->resizeAdaptor;
        if (signal == LV_SIGNAL_CORD_CHG) {
            invokeCallback(self.onResize);
        }
        return self.screenSignal(object, signal, param);
    }
};

Screen::Screen() : Widget(nullptr), resizeAdaptor(std::make_unique<ResizeAdaptor>()) {
    setManagedObj(lv_scr_act());
    setAsUserData();
    if (const lv_theme_t* theme = lv_theme_get_current()) {
        lv_obj_set_style(obj(), &theme->style.bg);
    }
    resizeAdaptor->screenSignal = lv_obj_get_signal_cb(obj());
    lv_obj_set_signal_cb(obj(), ResizeAdaptor::onSignal);
}

Screen::~Screen() {
    lv_obj_set_signal_cb(obj(), resizeAdaptor->screenSignal);
    lv_obj_set_user_data(obj(), nullptr);
}

void Screen::setOnResize(std::function<void()> callback) {
    resizeAdaptor->onResize = std::move(callback);
}

} // namespace orvix

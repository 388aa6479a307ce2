// For the places where the GUI layer calls back into the program.
#pragma once

#include "gui/widgets/Widget.h"
#include "lvgl/lvgl.h"
#include "platform/Logger.h"

#include <exception>

namespace orvix {

// No exception may unwind through the GUI layer or end the GUI thread.
template <typename Function>
void runGuarded(const Function& function) {
    try {
        function();
    } catch (const std::exception& e) {
        logger::error("Exception in GUI: %s", e.what());
    }
}

// Does nothing for an empty callback. Calls a copy, since a callback may replace itself.
template <typename Signature, typename... Args>
void invokeCallback(std::function<Signature> callback, const Args&... args) {
    if (callback) {
        runGuarded([&] { callback(args...); });
    }
}

// The widget that called setAsUserData for this object, or null.
template <typename WidgetType>
WidgetType* wrapperOf(const lv_obj_t* object) {
    return static_cast<WidgetType*>(static_cast<Widget*>(lv_obj_get_user_data(object)));
}

// List entries and title-bar buttons have no wrapper to point to and carry a number instead.
inline void setUserNumber(lv_obj_t* object, int number) {
    lv_obj_set_user_data(object, reinterpret_cast<void*>(static_cast<intptr_t>(number)));
}

inline int getUserNumber(const lv_obj_t* object) {
    return static_cast<int>(reinterpret_cast<intptr_t>(lv_obj_get_user_data(object)));
}

} // namespace orvix

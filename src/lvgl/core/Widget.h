// What the lv_* functions of every widget type share: creation and the check of the object's type.
#pragma once

#include "lvgl/core/Object.h"
#include "lvgl/misc/Log.h"

#include <string>
#include <string_view>

namespace lvgl {

template <class T, class... Args>
T* create(Object* parent, const Object* copy, Args&&... args) {
    return static_cast<T*>(Object::install(std::make_unique<T>(std::forward<Args>(args)...), parent, copy));
}

// The object as a T. Anything else is reported, with the name of the calling function, and gives null.
template <class T>
const T* as(const Object* object, const char* caller = __builtin_FUNCTION()) {
    const auto* widget = dynamic_cast<const T*>(object);
    if (!widget) {
        LV_LOG_ERROR((std::string(caller) + " does not take " + (object ? object->typeName() : "null")).c_str());
    }
    return widget;
}

template <class T>
T* as(Object* object, const char* caller = __builtin_FUNCTION()) {
    return const_cast<T*>(as<T>(static_cast<const Object*>(object), caller));
}

inline std::string_view orEmpty(const char* text) {
    return text ? text : "";
}

} // namespace lvgl

// A reference to an object that turns null when the object is deleted.
#pragma once

#include <cstddef>
#include <memory>

namespace lvgl {

template <class T>
class Ref {
public:
    Ref(std::nullptr_t = nullptr) {}
    Ref(T* target) : target(target), life(target ? target->lifeToken() : nullptr) {}

    T* get() const { return life.expired() ? nullptr : target; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* target = nullptr;
    std::weak_ptr<const void> life;
};

} // namespace lvgl

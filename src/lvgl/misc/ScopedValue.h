// Gives a variable another value until the end of the scope.
#pragma once

#include <utility>

namespace lvgl {

template <class T>
class ScopedValue {
public:
    ScopedValue(T& variable, T value) : variable(variable), previous(std::exchange(variable, value)) {}
    ~ScopedValue() { variable = previous; }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& variable;
    T previous;
};

} // namespace lvgl

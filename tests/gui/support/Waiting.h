// Waiting for something that another thread or process brings about.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace test {

// Generous, since tests run side by side under sanitizers.
constexpr std::chrono::seconds PATIENCE{60};

// Asks the condition on the calling thread until it holds. False when the patience runs out.
[[nodiscard]] inline bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace test

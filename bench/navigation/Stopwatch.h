// Measures wall time from its construction.
#pragma once

#include <chrono>

namespace bench {

class Stopwatch {
public:
    double getMillis() const { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point start = Clock::now();
};

} // namespace bench

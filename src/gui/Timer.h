// Calls a function periodically on the GUI thread until it returns false or the timer is destroyed.
#pragma once

#include <functional>

struct lv_task_t;

namespace orvix {

class Timer {
public:
    using Callback = std::function<bool()>;

    // The first call comes one period after construction.
    Timer(Callback callback, int periodMs);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

private:
    void run();
    void stop();

    Callback callback;
    lv_task_t* task = nullptr;
};

} // namespace orvix

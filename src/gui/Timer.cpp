#include "gui/Timer.h"

#include "gui/Callbacks.h"
#include "platform/Platform.h"

namespace orvix {

Timer::Timer(Callback callback, int periodMs) : callback(std::move(callback)) {
    logger::verbose("Creating timer in thread %d", platform::getThreadId());
    task = lv_task_create([](lv_task_t* due) { static_cast<Timer*>(due->user_data)->run(); }, periodMs,
                          LV_TASK_PRIO_MID, this);
}

Timer::~Timer() {
    logger::verbose("Destroying timer in thread %d", platform::getThreadId());
    stop();
}

void Timer::run() {
    runGuarded([this] {
        if (callback && !callback()) {
            stop();
        }
    });
}

void Timer::stop() {
    if (task) {
        lv_task_del(task);
        task = nullptr;
    }
}

} // namespace orvix

#include "lvgl/core/Scheduler.h"

#include "lvgl/core/Runtime.h"
#include "lvgl/misc/Log.h"
#include "lvgl/misc/ScopedValue.h"

#include <algorithm>

namespace lvgl {

lv_task_t* Scheduler::add(lv_task_cb_t callback, uint32_t period, lv_task_prio_t priority, void* userData) {
    if (!callback) {
        LV_LOG_ERROR("A task needs a callback");
        return nullptr;
    }
    const auto lower =
        std::find_if(tasks.begin(), tasks.end(), [priority](const lv_task_t& task) { return task.prio < priority; });
    return &*tasks.insert(lower, {callback, period, ticks, priority, userData});
}

void Scheduler::remove(const lv_task_t* task) {
    const auto found =
        std::find_if(tasks.begin(), tasks.end(), [task](const lv_task_t& entry) { return &entry == task; });
    if (found == tasks.end() || !found->task_cb) {
        LV_LOG_WARN("Deleting a task that does not exist");
        return;
    }
    found->task_cb = nullptr;
}

void Scheduler::runDueTasks() {
    if (running) {
        LV_LOG_WARN("lv_task_handler called from a task");
        return;
    }
    const ScopedValue guard(running, true);
    for (lv_task_t& task : tasks) {
        if (task.task_cb && ticks - task.last_run >= task.period) {
            task.last_run = ticks;
            task.task_cb(&task);
        }
    }
    tasks.remove_if([](const lv_task_t& task) { return !task.task_cb; });
}

} // namespace lvgl

using lvgl::runtime;

void lv_tick_inc(uint32_t milliseconds) {
    runtime().scheduler.advance(milliseconds);
}

uint32_t lv_tick_get() {
    return runtime().scheduler.now();
}

void lv_task_handler() {
    runtime().scheduler.runDueTasks();
}

lv_task_t* lv_task_create(lv_task_cb_t task_cb, uint32_t period, lv_task_prio_t prio, void* user_data) {
    return runtime().scheduler.add(task_cb, period, prio, user_data);
}

void lv_task_del(lv_task_t* task) {
    runtime().scheduler.remove(task);
}

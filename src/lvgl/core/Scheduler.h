// The tick count and the tasks that run by it.
#pragma once

#include "lvgl/core/lv_task.h"

#include <list>
#include <memory>

namespace lvgl {

class Scheduler {
public:
    void advance(uint32_t milliseconds) { ticks += milliseconds; }
    uint32_t now() const { return ticks; }

    lv_task_t* add(lv_task_cb_t callback, uint32_t period, lv_task_prio_t priority, void* userData);
    void remove(const lv_task_t* task);
    void runDueTasks();

private:
    // Highest priority first. A removed task loses its callback and stays until the end of the next run.
    std::list<lv_task_t> tasks;
    uint32_t ticks = 0;
    bool running = false;
};

// A task that ends with its owner.
struct TaskDeleter {
    void operator()(lv_task_t* task) const { lv_task_del(task); }
};
using OwnedTask = std::unique_ptr<lv_task_t, TaskDeleter>;

template <auto method, class Owner>
OwnedTask startTask(Owner& owner, uint32_t period, lv_task_prio_t priority) {
    const lv_task_cb_t call = [](lv_task_t* task) { (static_cast<Owner*>(task->user_data)->*method)(); };
    return OwnedTask(lv_task_create(call, period, priority, &owner));
}

} // namespace lvgl

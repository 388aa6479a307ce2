// The clock that the program advances, and the periodic tasks that run by it.
#pragma once

#include <cstdint>

enum lv_task_prio_t : uint8_t {
    LV_TASK_PRIO_LOWEST,
    LV_TASK_PRIO_LOW,
    LV_TASK_PRIO_MID,
    LV_TASK_PRIO_HIGH,
    LV_TASK_PRIO_HIGHEST,
};

struct lv_task_t;
using lv_task_cb_t = void (*)(lv_task_t* task);

struct lv_task_t {
    lv_task_cb_t task_cb;
    uint32_t period;
    uint32_t last_run;
    lv_task_prio_t prio;
    void* user_data;
};

void lv_tick_inc(uint32_t milliseconds);
uint32_t lv_tick_get();

// Runs each task whose period has passed since its last run once, higher priorities first.
// The pointer is read at high and the display refreshed at low priority.
void lv_task_handler();

// The first run comes one period after creation.
lv_task_t* lv_task_create(lv_task_cb_t task_cb, uint32_t period, lv_task_prio_t prio, void* user_data);

// Allowed from inside any task, also for the running one.
void lv_task_del(lv_task_t* task);

/*
 * Checks when and in what order tasks run, and what they may do to the task list while it is being
 * worked through. Time does not pass by itself: run advances the tick and then calls the handler
 * once per step. That makes the number of runs exact.
 */
#include "lvgl/DisplayTest.h"

#include <functional>
#include <list>

namespace test {
namespace {

class Tasks : public DisplayTest {
protected:
    // The C callback cannot capture, so it finds the function to call through user_data.
    lv_task_t* start(uint32_t period, std::function<void(lv_task_t*)> body, lv_task_prio_t prio = LV_TASK_PRIO_MID) {
        const auto call = [](lv_task_t* task) { (*static_cast<decltype(body)*>(task->user_data))(task); };
        return lv_task_create(call, period, prio, &bodies.emplace_back(std::move(body)));
    }

    static void run(int steps, uint32_t millisecondsEach) {
        for (int i = 0; i < steps; ++i) {
            lv_tick_inc(millisecondsEach);
            lv_task_handler();
        }
    }

    // A list, because tasks hold pointers to the elements and later insertions must not move them.
    // An element also outlives its task, so a body can go on after deleting the task it belongs
    // to.
    std::list<std::function<void(lv_task_t*)>> bodies;
};

TEST_F(Tasks, RunAsOftenAsTheirPeriodAllows) {
    const struct {
        const char* name;
        uint32_t startTick;
        int steps;
        uint32_t step;
        int runs;
    } cases[] = {
        {"not before the first period is over", 0, 99, 1, 0},
        {"on the dot", 0, 1000, 1, 10},
        {"the period counts from the last run", 0, 12, 30, 3},
        {"a long stall is not caught up", 0, 1, 5000, 1},
        {"across the wrap of the tick count", 0xFFFFFF00, 1000, 1, 10},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh start, because the previous task's body refers to a counter that
        // no longer exists.
        lv_init();
        lv_tick_inc(c.startTick);
        int runs = 0;
        start(100, [&](lv_task_t*) { ++runs; });
        run(c.steps, c.step);
        EXPECT_EQ(runs, c.runs) << c.name;
    }
}

TEST_F(Tasks, RunByPriorityThenAge) {
    std::string order;
    for (const auto& [name, prio] : {std::pair{'a', LV_TASK_PRIO_LOWEST},
                                     {'b', LV_TASK_PRIO_MID},
                                     {'c', LV_TASK_PRIO_HIGHEST},
                                     {'d', LV_TASK_PRIO_MID}}) {
        start(
            1, [&order, letter = name](lv_task_t*) { order += letter; }, prio);
    }
    run(1, 1);
    EXPECT_EQ(order, "cbda");
}

TEST_F(Tasks, MayDeleteThemselvesAndOthersAndCreateMore) {
    std::string order;
    lv_task_t* earlier = start(1, [&](lv_task_t*) { order += 'e'; });
    // Captured by reference and filled in below, before the first run.
    lv_task_t* later = nullptr;
    start(1, [&](lv_task_t* self) {
        order += 's';
        for (lv_task_t* task : {self, earlier, later}) {
            lv_task_del(task);
        }
        // The new task is not due in the step that creates it, so three steps give two runs of it.
        start(1, [&](lv_task_t*) { order += 'n'; });
    });
    later = start(1, [&](lv_task_t*) { order += 'l'; });
    run(3, 1);
    EXPECT_EQ(order, "esnn");
}

TEST_F(Tasks, GoOnAfterAnExceptionAndRefuseNesting) {
    int runs = 0;
    start(1, [&](lv_task_t*) {
        if (++runs == 1) {
            throw std::runtime_error("once");
        }
        // The nested call has to be turned away. The tick has advanced, so the task would be due
        // again and runs would go past 2.
        run(1, 1);
    });
    EXPECT_THROW(run(1, 1), std::runtime_error);
    run(1, 1);
    EXPECT_EQ(runs, 2);
    EXPECT_THAT(std::exchange(complaints, {}), ::testing::ElementsAre("lv_task_handler called from a task"));
}

} // namespace
} // namespace test

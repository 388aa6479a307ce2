/*
 * Moves one value by means of a periodic task that exists only while the animation runs; each step
 * works from the elapsed ticks, so a late step doesn't lengthen the whole.
 */
#include "lvgl/core/Animation.h"

#include "lvgl/core/lv_disp.h"

#include <cmath>

namespace lvgl {

void Animation::start(int fromValue, int toValue, uint32_t milliseconds) {
    if (milliseconds == 0 || fromValue == toValue) {
        task.reset();
        apply(toValue);
        return;
    }
    from = fromValue;
    to = toValue;
    startTick = lv_tick_get();
    duration = milliseconds;
    task = startTask<&Animation::step>(*this, LV_DISP_DEF_REFR_PERIOD, LV_TASK_PRIO_MID);
}

void Animation::finish() {
    if (task) {
        // The task goes before the call, so an animation that the callback starts keeps its own
        // task.
        task.reset();
        apply(to);
    }
}

void Animation::step() {
    const uint32_t elapsed = lv_tick_get() - startTick;
    if (elapsed >= duration) {
        finish();
        return;
    }
    const double remaining = 1.0 - static_cast<double>(elapsed) / duration;
    // Halfway from 0 to 100 a quarter of the distance remains: 100 + (-100 * 0.25) = 75.
    apply(to + static_cast<int>(std::lround((from - to) * remaining * remaining)));
}

} // namespace lvgl

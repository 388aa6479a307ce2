// Moves a value to a target over time, slowing down towards the end.
#pragma once

#include "lvgl/core/Scheduler.h"
#include "lvgl/core/lv_obj.h"

#include <functional>

namespace lvgl {

class Animation {
public:
    explicit Animation(std::function<void(int)> apply) : apply(std::move(apply)) {}

    // The usual length of an animation in milliseconds.
    static constexpr uint32_t durationFor(lv_anim_enable_t enabled) { return enabled == LV_ANIM_ON ? 150 : 0; }

    // Replaces a running animation. With a duration of 0 the target is applied at once.
    void start(int fromValue, int toValue, uint32_t milliseconds);

    // Jumps to the target of a running animation.
    void finish();

private:
    void step();

    std::function<void(int)> apply;
    OwnedTask task;
    int from = 0;
    int to = 0;
    uint32_t startTick = 0;
    uint32_t duration = 0;
};

} // namespace lvgl

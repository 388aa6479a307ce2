// Everything that exists between lv_init and lv_deinit.
#pragma once

#include "lvgl/core/Display.h"
#include "lvgl/core/Pointer.h"
#include "lvgl/core/Scheduler.h"

#include <memory>
#include <vector>

namespace lvgl {

struct Runtime {
    Scheduler scheduler;
    std::unique_ptr<Display> display;
    std::vector<std::unique_ptr<Pointer>> pointers;
};

Runtime& runtime();

} // namespace lvgl

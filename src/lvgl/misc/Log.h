// Reports misuse of the layer to the program's print callback.
#pragma once

#include "lvgl/misc/lv_log.h"

namespace lvgl {

void log(lv_log_level_t level, const char* file, int line, const char* description);

} // namespace lvgl

#define LV_LOG_WARN(description) ::lvgl::log(LV_LOG_LEVEL_WARN, __FILE__, __LINE__, (description))
#define LV_LOG_ERROR(description) ::lvgl::log(LV_LOG_LEVEL_ERROR, __FILE__, __LINE__, (description))

// The callback through which the layer reports misuse.
#pragma once

#include <cstdint>

enum lv_log_level_t : int8_t { LV_LOG_LEVEL_TRACE, LV_LOG_LEVEL_INFO, LV_LOG_LEVEL_WARN, LV_LOG_LEVEL_ERROR };

using lv_log_print_g_cb_t = void (*)(lv_log_level_t level, const char* file, uint32_t line, const char* description);

// Only warnings and errors are reported. The callback outlasts lv_init and lv_deinit; null removes it.
void lv_log_register_print_cb(lv_log_print_g_cb_t print_cb);

#include "lvgl/misc/Log.h"

namespace {

lv_log_print_g_cb_t printCallback = nullptr;

} // namespace

void lvgl::log(lv_log_level_t level, const char* file, int line, const char* description) {
    if (printCallback) {
        printCallback(level, file, line, description);
    }
}

void lv_log_register_print_cb(lv_log_print_g_cb_t print_cb) {
    printCallback = print_cb;
}

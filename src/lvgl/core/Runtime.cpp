#include "lvgl/core/Runtime.h"

#include "lvgl/core/lv_init.h"
#include "lvgl/themes/lv_theme.h"

lvgl::Runtime& lvgl::runtime() {
    // Never destroyed: the program's static objects may delete their widgets after ours would be gone.
    static Runtime* const instance = new Runtime;
    return *instance;
}

void lv_init() {
    lv_deinit();
}

void lv_deinit() {
    lvgl::Runtime& state = lvgl::runtime();
    state.pointers.clear();
    state.display.reset();
    state.scheduler = {}; // last, because the others own tasks
    lv_theme_set_current(nullptr);
}

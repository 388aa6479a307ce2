// The styles that widgets take when they are created.
#pragma once

#include "lvgl/themes/lv_theme.h"

namespace lvgl {

// Those of the current theme, or of the night theme while there is none.
const lv_theme_t::Styles& theme();

} // namespace lvgl

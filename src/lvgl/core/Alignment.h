// The geometry of the alignment codes.
#pragma once

#include "lvgl/core/lv_obj.h"
#include "lvgl/misc/Geometry.h"

namespace lvgl {

// Where an object of the size goes relative to the base.
Point alignedOrigin(lv_align_t align, const Rect& base, Size size);

} // namespace lvgl

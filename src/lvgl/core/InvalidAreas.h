// The parts of the display that wait to be redrawn.
#pragma once

#include "lvgl/misc/Geometry.h"

#include <vector>

namespace lvgl {

class InvalidAreas {
public:
    // Joins the area with others wherever drawing them as one costs no more than drawing them apart.
    void add(Rect area);

    // Empties the set.
    std::vector<Rect> take();

private:
    std::vector<Rect> areas;
};

} // namespace lvgl

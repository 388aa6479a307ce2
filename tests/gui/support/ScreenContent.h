// Reads off the GUI's object tree what a user sees on the screen. GUI thread only.
#pragma once

#include "gui/widgets/Widget.h"

#include <string>
#include <vector>

namespace test {

struct Point {
    int x = 0;
    int y = 0;
};

// In screen pixels.
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    Point center() const { return {x + width / 2, y + height / 2}; }
};

struct VisibleText {
    std::string text;
    Area area; // the part that is not clipped away
};

Area screenAreaOf(const lv_obj_t* object);

// Ordered top to bottom, then left to right.
std::vector<VisibleText> readVisibleTexts();

} // namespace test

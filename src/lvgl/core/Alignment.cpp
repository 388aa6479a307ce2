/*
 * Turns an alignment code into a position by looking up one anchor for each axis and working out
 * the two axes separately, so that every code comes down to the same five cases.
 */
#include "lvgl/core/Alignment.h"

#include <array>

namespace lvgl {

namespace {

enum Anchor { BEFORE, START, MIDDLE, END, AFTER };

struct Anchors {
    Anchor horizontal;
    Anchor vertical;
};

// In the order of lv_align_t.
constexpr std::array<Anchors, LV_ALIGN_OUT_RIGHT_BOTTOM + 1> ANCHORS{{
    {MIDDLE, MIDDLE},                                  // centre
    {START, START},   {MIDDLE, START},  {END, START},  // inside, top
    {START, END},     {MIDDLE, END},    {END, END},    // inside, bottom
    {START, MIDDLE},  {END, MIDDLE},                   // inside, left and right
    {START, BEFORE},  {MIDDLE, BEFORE}, {END, BEFORE}, // above
    {START, AFTER},   {MIDDLE, AFTER},  {END, AFTER},  // below
    {BEFORE, START},  {BEFORE, MIDDLE}, {BEFORE, END}, // to the left
    {AFTER, START},   {AFTER, MIDDLE},  {AFTER, END},  // to the right
}};

// Gives the distance from the start of the base to the start of the object. For a base of 100 and
// a length of 30 the anchors yield -30, 0, 35, 70 and 100 in enum order; a length of 140 gives -20
// for MIDDLE and -40 for END.
int offsetFor(Anchor anchor, int baseLength, int length) {
    switch (anchor) {
    case BEFORE:
        return -length;
    case MIDDLE:
        return (baseLength - length) / 2;
    case END:
        return baseLength - length;
    case AFTER:
        return baseLength;
    case START:
        break;
    }
    return 0;
}

} // namespace

Point alignedOrigin(lv_align_t align, const Rect& base, Size size) {
    const Anchors anchors = ANCHORS.at(align);
    return base.origin() + Point{offsetFor(anchors.horizontal, base.width, size.width),
                                 offsetFor(anchors.vertical, base.height, size.height)};
}

} // namespace lvgl

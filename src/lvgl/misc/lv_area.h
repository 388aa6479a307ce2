// Pixel coordinates, points and rectangular areas.
#pragma once

#include <cstdint>

// 32 bits wide, because a list of a thousand rows is already taller than 16 bits can say.
using lv_coord_t = int32_t;

struct lv_point_t {
    lv_coord_t x;
    lv_coord_t y;
};

// Both corners belong to the area.
struct lv_area_t {
    lv_coord_t x1;
    lv_coord_t y1;
    lv_coord_t x2;
    lv_coord_t y2;
};

lv_coord_t lv_area_get_width(const lv_area_t* area);
lv_coord_t lv_area_get_height(const lv_area_t* area);

// Whether `inner` lies wholly inside `holder`.
bool lv_area_is_in(const lv_area_t* inner, const lv_area_t* holder);

// Whether the areas share a pixel.
bool lv_area_is_on(const lv_area_t* a, const lv_area_t* b);

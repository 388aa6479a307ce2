/*
 * Draws one box of 40 by 21 pixels on a black screen and checks single pixels or counts them by
 * colour. The tests change style in place and then call show, which sets it again so that the box
 * is drawn with the new values.
 */
#include "lvgl/DisplayTest.h"

namespace test {
namespace {

constexpr uint32_t BLACK = 0xFF000000;
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t RED = 0xFFFF0000;

class Box : public DisplayTest {
protected:
    Box() { lv_obj_set_style(lv_scr_act(), &backdrop); }

    void show() { lv_obj_set_style(box, &style); }

    const lv_style_t backdrop = flatStyle(BLACK);
    lv_style_t style = flatStyle(WHITE);
    lv_obj_t* box = makeBox(lv_scr_act(), 0, 0, 40, 21);
};

TEST_F(Box, BlendsItsOpacityAndGradient) {
    style.body.opa = 128;
    show();
    // White at 128 of 255 over black gives 0x80 per channel. The counted area is larger than the
    // box, so a wrong size would show.
    EXPECT_EQ(countPixels(area(0, 0, 50, 50), 0xFF808080), 40 * 21);

    style.body.opa = LV_OPA_COVER;
    style.body.grad_color = lv_color_hex(RED);
    show();
    EXPECT_EQ(pixel(7, 0), WHITE);
    // Of 21 rows, row 10 is the exact middle: green and blue are halfway from 255 to 0, rounded up
    // to 0x80.
    EXPECT_EQ(pixel(7, 10), 0xFFFF8080);
    EXPECT_EQ(pixel(7, 20), RED);
}

TEST_F(Box, DrawsTheChosenBorderSides) {
    // Each point lies on the inner row or column of its border, which is 2 wide; (20, 2) below is
    // the first pixel past the top one.
    const std::pair<lv_border_part_t, lv_point_t> sides[] = {
        {LV_BORDER_TOP, {20, 1}}, {LV_BORDER_BOTTOM, {20, 19}}, {LV_BORDER_LEFT, {1, 10}}, {LV_BORDER_RIGHT, {38, 10}}};
    style.body.radius = 5;
    // The sides are bits, so counting up goes through their combinations.
    for (lv_border_part_t parts = LV_BORDER_NONE; parts <= LV_BORDER_FULL; ++parts) {
        style.body.border = {lv_color_hex(RED), 2, parts, LV_OPA_COVER};
        show();
        for (const auto& [side, point] : sides) {
            EXPECT_EQ(pixel(point.x, point.y), parts & side ? RED : WHITE) << "parts " << int{parts};
        }
        EXPECT_EQ(pixel(20, 2), WHITE);
    }
}

TEST_F(Box, ATranslucentBorderIsEvenAllRound) {
    style.body.opa = LV_OPA_TRANSP;
    style.body.border = {LV_COLOR_WHITE, 4, LV_BORDER_FULL, 128};
    for (const int radius : {0, 1}) {
        style.body.radius = radius;
        show();
        // The frame is 840 - 416 = 424 pixels, less one per corner with radius 1. A pixel painted
        // twice would be brighter and missing from the count.
        EXPECT_EQ(countPixels(area(0, 0, 40, 21), 0xFF808080), 40 * 21 - 32 * 13 - 4 * radius);
    }
}

TEST_F(Box, RoundsItsCornersSmoothlyAndAlike) {
    for (const lv_coord_t radius : {8, LV_RADIUS_CIRCLE}) {
        style.body.radius = radius;
        show();
        EXPECT_EQ(pixel(0, 0), BLACK);
        EXPECT_EQ(pixel(6, 6), WHITE);
        const lv_area_t corner = area(0, 0, 8, 8);
        // Of the 64 pixels in the corner at least 8 must be blends, neither black nor white.
        EXPECT_GE(64 - countPixels(corner, BLACK) - countPixels(corner, WHITE), 8);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                // Mirrors the pixel across both axes: column x pairs with 39 - x, and row y with
                // 20 - y.
                EXPECT_THAT((std::array{pixel(39 - x, y), pixel(x, 20 - y), pixel(39 - x, 20 - y)}),
                            ::testing::Each(pixel(x, y)));
            }
        }
    }
}

} // namespace
} // namespace test

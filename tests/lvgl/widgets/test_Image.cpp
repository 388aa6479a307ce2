/*
 * Shows pictures over a blue screen and compares single pixels or counts of a colour. The fixture
 * holds the pixels and the descriptor, and the image draws from that memory, so a changed pixel
 * needs only a redraw. Resizing the vector can move the memory, after which the descriptor must be
 * made anew.
 */
#include "lvgl/DisplayTest.h"

#include <numeric>

namespace test {
namespace {

class Image : public DisplayTest {
protected:
    Image() { lv_obj_set_style(lv_scr_act(), &style); }

    void show(uint32_t width, uint32_t height) {
        picture = describe(pixels, width, height);
        lv_img_set_src(image, &picture);
    }

    lv_style_t style = flatStyle(0x0000FF);
    std::vector<uint32_t> pixels;
    lv_img_dsc_t picture{};
    lv_obj_t* image = lv_img_create(lv_scr_act(), nullptr);
};

TEST_F(Image, BlendsTheCallersPixelsInPlace) {
    pixels.assign(100, 0xFF00FF00);
    pixels[40] = 0x80FF0000;
    pixels[99] = 0x00FFFFFF;
    show(100, 1);
    EXPECT_EQ(countPixels(area(0, 0, 110, 2), 0xFF00FF00), 98);
    // Alpha 0x80 is 128 of 255: the red gives 128 (0x80), and the blue behind keeps 127 (0x7F).
    EXPECT_EQ(pixel(40, 0), 0xFF80007F);
    EXPECT_EQ(pixel(99, 0), 0xFF0000FF);

    pixels[40] = 0xFF123456;
    lv_obj_invalidate(image);
    EXPECT_EQ(pixel(40, 0), 0xFF123456);
}

TEST_F(Image, TakesTintAndOpacityFromTheStyle) {
    pixels = {0xFF00FF00};
    // An intensity of 51 mixes a fifth of red into the green, giving 51 and 204. Opacity 128
    // halves them to 26 (0x1A) and 102 (0x66).
    style.image = {lv_color_hex(0xFF0000), 51, 128};
    show(1, 1);
    EXPECT_EQ(pixel(0, 0), 0xFF1A667F);
}

TEST_F(Image, ShowsTheRightPartOfAPictureAsLargeAsTheLargestDisplay) {
    pixels.resize(LV_HOR_RES_MAX * LV_VER_RES_MAX);
    // Each pixel gets its own value, so a wrong row or column cannot go unnoticed.
    std::iota(pixels.begin(), pixels.end(), 0xFF000000);
    show(LV_HOR_RES_MAX, LV_VER_RES_MAX);
    lv_obj_align(image, nullptr, LV_ALIGN_IN_BOTTOM_RIGHT, 0, 0);
    EXPECT_EQ(pixel(0, 0), pixels[(LV_VER_RES_MAX - HEIGHT + 1) * LV_HOR_RES_MAX - WIDTH]);
    EXPECT_EQ(pixel(WIDTH - 1, HEIGHT - 1), pixels.back());

    placed(image, 0, 0, 10, 10);
    EXPECT_EQ(pixel(9, 9), pixels[9 * LV_HOR_RES_MAX + 9]);
    EXPECT_EQ(pixel(10, 9), 0xFF0000FF);
}

TEST_F(Image, RereadsAChangedDescriptorOnRequest) {
    pixels.assign(4, 0xFFFF0000);
    show(2, 2);
    pixels.assign(30, 0xFF00FF00);
    picture = describe(pixels, 6, 5);
    // The descriptor changed at the same address, so the image has to be told.
    lv_img_cache_invalidate_src(&picture);
    EXPECT_EQ(countPixels(area(0, 0, 10, 10), 0xFF00FF00), 30);
}

TEST_F(Image, ShowsNothingForAnEmptyOrShortPicture) {
    show(0, 0);
    EXPECT_THAT(complaints, ::testing::IsEmpty());
    // One pixel fewer than 10 by 10 needs: this brings one complaint, and the background stays
    // whole.
    pixels.resize(99);
    show(10, 10);
    EXPECT_THAT(std::exchange(complaints, {}), ::testing::SizeIs(1));
    EXPECT_EQ(countPixels(area(0, 0, 10, 10), 0xFF0000FF), 100);
}

TEST_F(Image, ASymbolIsOneLineHigh) {
    lv_img_set_src(image, LV_SYMBOL_HOME);
    EXPECT_STREQ(lv_img_get_symbol(image), "\xEF\x80\x95");
    EXPECT_EQ(coordsOf(image), area(0, 0, textWidth(LV_SYMBOL_HOME), LINE_HEIGHT));
}

} // namespace
} // namespace test

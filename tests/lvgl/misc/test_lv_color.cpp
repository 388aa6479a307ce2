/*
 * Checks the memory layout of a colour, mixing, and the conversion from hue, saturation and value.
 */
#include "lvgl/misc/lv_color.h"

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <cstring>

namespace {

TEST(Color, LiesInMemoryAsBlueGreenRedAlpha) {
    lv_color32_t color{};
    color.ch = {1, 2, 3, 4};
    std::array<uint8_t, 4> bytes{};
    std::memcpy(bytes.data(), &color, sizeof color);
    EXPECT_THAT(bytes, testing::ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(color.full, 0x04030201U);
}

TEST(Color, MixesWithExactRounding) {
    for (int share = 0; share <= 255; ++share) {
        // The share belongs to the first colour and is out of 255, so 255 yields that colour and 0
        // the second. Red is 0xFF in both and must stay so.
        const auto mixed = [share](int a, int b) { return std::lround((a * share + b * (255 - share)) / 255.0); };
        const lv_color_t result = lv_color_mix(lv_color_hex(0xFF0137), lv_color_hex(0xFFFE80), share);
        ASSERT_EQ(result.full, 0xFFFF0000 | mixed(0x01, 0xFE) << 8 | mixed(0x37, 0x80)) << share;
    }
}

TEST(Color, ConvertsFromHueSaturationAndValue) {
    const struct {
        uint16_t hue;
        uint8_t saturation, value;
        // Without saturation the hue does not matter: 20 percent of 255 is 51, or 0x33, in all
        // channels. Hue 360 is the same as 0.
        uint32_t argb;
    } cases[] = {{0, 100, 100, 0xFFFF0000}, {120, 100, 100, 0xFF00FF00}, {210, 100, 100, 0xFF0080FF},
                 {300, 50, 80, 0xFFCC66CC}, {77, 0, 20, 0xFF333333},     {360, 100, 100, 0xFFFF0000}};
    for (const auto& c : cases) {
        EXPECT_EQ(lv_color_hsv_to_rgb(c.hue, c.saturation, c.value).full, c.argb) << c.hue;
    }
}

} // namespace

// 32-bit colours and opacities.
#pragma once

#include <cstdint>

using lv_opa_t = uint8_t;
constexpr lv_opa_t LV_OPA_TRANSP = 0;
constexpr lv_opa_t LV_OPA_COVER = 255;

union lv_color32_t {
    uint32_t full; // 0xAARRGGBB
    struct {
        uint8_t blue;
        uint8_t green;
        uint8_t red;
        uint8_t alpha;
    } ch;
};
using lv_color_t = lv_color32_t;

// The opaque colour 0xRRGGBB.
constexpr lv_color_t lv_color_hex(uint32_t rgb) {
    return {0xFF000000 | rgb};
}

constexpr lv_color_t LV_COLOR_WHITE = lv_color_hex(0xFFFFFF);
constexpr lv_color_t LV_COLOR_BLACK = lv_color_hex(0x000000);

// `share` 255ths of `a` and the rest of `b`; the result is opaque.
constexpr lv_color_t lv_color_mix(lv_color_t a, lv_color_t b, lv_opa_t share) {
    // Red and blue are weighted in one multiplication; (v + (v >> 8)) >> 8 divides by 255.
    const uint32_t rest = LV_OPA_COVER - share;
    const uint32_t redBlue = (a.full & 0xFF00FF) * share + (b.full & 0xFF00FF) * rest + 0x800080;
    const uint32_t green = (a.full & 0x00FF00) * share + (b.full & 0x00FF00) * rest + 0x008000;
    return lv_color_hex((((redBlue + ((redBlue >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF) |
                        (((green + ((green >> 8) & 0x00FF00)) >> 8) & 0x00FF00));
}

// Hue in degrees, saturation and value in percent.
lv_color_t lv_color_hsv_to_rgb(uint16_t hue, uint8_t saturation, uint8_t value);

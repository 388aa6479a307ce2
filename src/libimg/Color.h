// Arithmetic on 0xAARRGGBB colours with straight alpha.
#pragma once

#include <cstdint>

namespace img {

constexpr uint32_t ALPHA_OPAQUE = 0xFF;

constexpr uint32_t alphaOf(uint32_t color) {
    return color >> 24;
}

// The colour's red, green and blue with the low eight bits of alpha.
constexpr uint32_t withAlpha(uint32_t color, uint32_t alpha) {
    return (alpha << 24) | (color & 0x00FFFFFF);
}

// Source-over composition; every channel is truncated.
inline uint32_t blend(uint32_t back, uint32_t front) {
    if (alphaOf(front) == ALPHA_OPAQUE) {
        return front;
    }
    if (alphaOf(front | back) == 0) {
        return 0;
    }

    const auto fraction = [](uint32_t color, int shift) { return static_cast<float>((color >> shift) & 0xFF) / 255; };
    const float frontAlpha = fraction(front, 24);
    const float backAlpha = fraction(back, 24);
    const float alpha = (1 - frontAlpha) * backAlpha + frontAlpha;
    const auto channel = [&](int shift) {
        const float mix = fraction(back, shift) * backAlpha * (1 - frontAlpha) + fraction(front, shift) * frontAlpha;
        return static_cast<uint32_t>(mix / alpha * 255) << shift;
    };
    return withAlpha(channel(16) | channel(8) | channel(0), static_cast<uint32_t>(alpha * 255));
}

} // namespace img

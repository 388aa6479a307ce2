#include "lvgl/misc/lv_color.h"

#include <algorithm>
#include <cmath>

lv_color_t lv_color_hsv_to_rgb(uint16_t hue, uint8_t saturation, uint8_t value) {
    const double chroma = std::min(saturation / 100.0, 1.0);
    const double brightness = std::min(value / 100.0, 1.0);

    // Over the six sectors of the hue circle each channel follows the same trapezoid, shifted by its phase.
    const auto channel = [&](int phase) {
        const double sector = std::fmod(phase + hue / 60.0, 6.0);
        const double dip = std::clamp(std::min(sector, 4.0 - sector), 0.0, 1.0);
        return static_cast<uint32_t>(std::lround(255 * brightness * (1.0 - chroma * dip)));
    };
    return lv_color_hex(channel(5) << 16 | channel(3) << 8 | channel(1));
}

// Which overlays a map draws, and the 0xAARRGGBB colours of other aircraft by relative height.
#pragma once

#include <cstdint>

namespace maps {

struct OverlayConfig {
    bool my_aircraft = true;
    bool other_aircraft = true;
    uint32_t color_below = 0;
    uint32_t color_same = 0;
    uint32_t color_above = 0;
    bool airports = false;
    bool airstrips = false;
    bool heliports_seaports = false;
    bool VORs = false;
    bool NDBs = false;
    bool ILSs = false;
    bool waypoints = false;
    bool POIs = false;
    bool VRPs = false;
    bool markers = false;
};

} // namespace maps

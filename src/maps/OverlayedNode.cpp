/*
 * Chooses the drawable for a navigation node by its runtime type and holds the label and distance
 * code that drawables share. The factory leaves visibility to the fix or airport factory, so a
 * null from there passes straight to the caller. Label drawing and measuring both go through the
 * map's label cache.
 */
#include "maps/OverlayedNode.h"

#include "libxdata/world/Airport.h"
#include "libxdata/world/Fix.h"
#include "maps/OverlayedAirport.h"
#include "maps/OverlayedFix.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace maps {

std::shared_ptr<OverlayedNode> OverlayedNode::getInstanceIfVisible(std::shared_ptr<IOverlayHelper> map,
                                                                   const xdata::NavNode& node) {
    if (const auto* fix = dynamic_cast<const xdata::Fix*>(&node)) {
        return OverlayedFix::getInstanceIfVisible(std::move(map), *fix);
    }
    if (const auto* airport = dynamic_cast<const xdata::Airport*>(&node)) {
        return OverlayedAirport::getInstanceIfVisible(std::move(map), airport);
    }
    return nullptr;
}

// overlayHelper is declared before mapImage and so is set first; map is already moved from when
// the image is fetched.
OverlayedNode::OverlayedNode(std::shared_ptr<IOverlayHelper> map)
    : overlayHelper(std::move(map)), mapImage(*overlayHelper->getMapImage()) {}

int OverlayedNode::getDistanceFromHotspot(int x, int y) const {
    // The 64-bit difference can't overflow: from (13, 16) to a hotspot at (10, 20) is 3 + 4 = 7.
    const int64_t distance = std::llabs(int64_t{x} - getHotspotX()) + std::llabs(int64_t{y} - getHotspotY());
    // Below the pass's starting minimum, so that even the farthest node can be the nearest.
    return static_cast<int>(std::min<int64_t>(distance, INT_MAX - 1));
}

void OverlayedNode::drawLabel(const std::string& text, int size, int x, int y, uint32_t color, uint32_t background,
                              img::Align align) {
    overlayHelper->getLabelCache().drawText(mapImage, text, size, x, y, color, background, align);
}

int OverlayedNode::getLabelWidth(const std::string& text, int size, uint32_t color) {
    return overlayHelper->getLabelCache().getTextWidth(text, size, color);
}

} // namespace maps

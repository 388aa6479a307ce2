// The base of the nodes of fixes: chooses the kind of node for a fix, and draws the framed label
// box with Morse code that radio navaids share.
#pragma once

#include "libxdata/world/Morse.h"
#include "maps/OverlayedNode.h"

namespace xdata {
class Fix;
}

namespace maps {

class OverlayedFix : public OverlayedNode {
public:
    // Radio navaids first, then user fixes, then plain waypoints. A fix whose kind is switched
    // off is not drawn as another kind.
    static std::shared_ptr<OverlayedNode> getInstanceIfVisible(std::shared_ptr<IOverlayHelper> map,
                                                               const xdata::Fix& fix);
    static bool isDMEOnly(const xdata::Fix& fix);

    // The top-left corner is at (x, y); the type, when given, stands on the top edge.
    static void drawNavTextBox(const std::shared_ptr<IOverlayHelper>& map, const std::string& type,
                               const std::string& ident, const std::string& frequency, int x, int y, uint32_t colour,
                               const std::string& footer);
    // One row per character, 2 · size pixels apart.
    static void drawMorse(const std::shared_ptr<IOverlayHelper>& map, int x, int y, const std::string& text, int size,
                          uint32_t colour);

    OverlayedFix(std::shared_ptr<IOverlayHelper> map, const xdata::Fix* fix);

    std::string getID() const override;

protected:
    static const xdata::Morse morse;

    const xdata::Fix* const fix; // owned by the world, which outlives the pass
};

} // namespace maps

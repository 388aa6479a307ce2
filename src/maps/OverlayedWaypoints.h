// Plain fixes as small triangles, and the user's own points (POI, VRP, marker) with framed names.
#pragma once

#include "maps/OverlayedFix.h"

#include <vector>

namespace maps {

class OverlayedWaypoint : public OverlayedFix {
public:
    static std::shared_ptr<OverlayedNode> getInstanceIfVisible(std::shared_ptr<IOverlayHelper> map,
                                                               const xdata::Fix& fix);

    using OverlayedFix::OverlayedFix;

    void drawGraphics() override;
    // The identifier alone, whatever the detail.
    void drawText(bool detailed) override;
};

class OverlayedUserFix : public OverlayedFix {
public:
    static std::shared_ptr<OverlayedNode> getInstanceIfVisible(std::shared_ptr<IOverlayHelper> map,
                                                               const xdata::Fix& fix);
    static void createIcons();
    static const img::Image& getIcon(int type);

    OverlayedUserFix(std::shared_ptr<IOverlayHelper> map, const xdata::Fix* fix);

    void drawGraphics() override;
    // Only detailed labels are drawn.
    void drawText(bool detailed) override;

    // One line, or two split at the blank or comma nearest the middle.
    void splitNameToLines();
    static const std::vector<std::string>& getTextLines() { return textLines; }

private:
    static img::Image POIIcon;
    static img::Image VRPIcon;
    static img::Image MarkerIcon;
    static std::vector<std::string> textLines;
};

} // namespace maps

// The radio navaids on the map: NDB, VOR (with or without DME), DME alone, and ILS or localizer.
#pragma once

#include "maps/OverlayedFix.h"

namespace maps {

class OverlayedNDB : public OverlayedFix {
public:
    static std::shared_ptr<OverlayedNode> getInstanceIfVisible(std::shared_ptr<IOverlayHelper> map,
                                                               const xdata::Fix& fix);
    // Generated once at a large size and scaled down, so each NDB costs one blend.
    static void createNDBIcon();
    static const img::Image& getIcon() { return ndbIcon; }

    OverlayedNDB(std::shared_ptr<IOverlayHelper> map, const xdata::Fix* fix);

    void drawGraphics() override;
    void drawText(bool detailed) override;
    int getHotspotX() const override;
    int getHotspotY() const override;

private:
    static img::Image ndbIcon;
    static int radius;
};

class OverlayedVOR : public OverlayedFix {
public:
    static std::shared_ptr<OverlayedNode> getInstanceIfVisible(std::shared_ptr<IOverlayHelper> map,
                                                               const xdata::Fix& fix);

    using OverlayedFix::OverlayedFix;

    void drawGraphics() override;
    void drawText(bool detailed) override;
    int getHotspotX() const override { return posX - 20; }
    int getHotspotY() const override { return posY - 20; }
};

class OverlayedDME : public OverlayedFix {
public:
    static std::shared_ptr<OverlayedNode> getInstanceIfVisible(std::shared_ptr<IOverlayHelper> map,
                                                               const xdata::Fix& fix);
    // The square of a DME at (x, y), also drawn under a VOR's symbol.
    static void drawGraphicsStatic(const std::shared_ptr<IOverlayHelper>& map, const xdata::Fix* fix, int x, int y);

    using OverlayedFix::OverlayedFix;

    void drawGraphics() override;
    void drawText(bool detailed) override;
    int getHotspotX() const override { return posX - 20; }
    int getHotspotY() const override { return posY - 20; }
};

// A feathered tail along the extended centre line, as long as the localizer's range.
class OverlayedILSLocalizer : public OverlayedFix {
public:
    static std::shared_ptr<OverlayedNode> getInstanceIfVisible(std::shared_ptr<IOverlayHelper> map,
                                                               const xdata::Fix& fix);
    // Leaves the outputs as they are when the fix has no localizer.
    static void getTailCoords(const std::shared_ptr<IOverlayHelper>& map, const xdata::Fix* fix, int& outer1X,
                              int& outer1Y, int& innerX, int& innerY, int& outer2X, int& outer2Y);

    OverlayedILSLocalizer(std::shared_ptr<IOverlayHelper> map, const xdata::Fix* fix, int outer1X, int outer1Y,
                          int innerX, int innerY, int outer2X, int outer2Y);

    void drawGraphics() override;
    void drawText(bool detailed) override;
    int getHotspotX() const override { return hotspotX; }
    int getHotspotY() const override { return hotspotY; }

private:
    const int outer1X, outer1Y;
    const int innerX, innerY;
    const int outer2X, outer2Y;
    const int hotspotX, hotspotY;
};

} // namespace maps

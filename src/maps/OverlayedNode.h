// The drawable form of one airport or fix during one navigation pass over a map.
// Nodes hold the map, so the map must never hold them beyond the pass. GUI thread only.
#pragma once

#include "maps/IOverlayHelper.h"

#include <cstdint>
#include <memory>
#include <string>

namespace xdata {
class NavNode;
}

namespace maps {

class OverlayedNode {
public:
    // Null when the node is switched off, out of view, or neither an airport nor a fix.
    static std::shared_ptr<OverlayedNode> getInstanceIfVisible(std::shared_ptr<IOverlayHelper> map,
                                                               const xdata::NavNode& node);

    explicit OverlayedNode(std::shared_ptr<IOverlayHelper> map);
    OverlayedNode(const OverlayedNode&) = delete;
    OverlayedNode& operator=(const OverlayedNode&) = delete;
    virtual ~OverlayedNode() = default;

    virtual void drawGraphics() = 0;
    virtual void drawText(bool detailed) = 0;

    // City-block distance from the point where the node's label stands.
    virtual int getDistanceFromHotspot(int x, int y) const;
    virtual int getHotspotX() const { return posX; }
    virtual int getHotspotY() const { return posY; }
    virtual std::string getID() const = 0;

    int getX() const { return posX; }
    int getY() const { return posY; }

protected:
    static constexpr uint32_t LABEL_BACKGROUND = 0x80FFFFFF;
    static constexpr uint32_t WHITE = 0xFFFFFFFF;
    static constexpr uint32_t NO_BACKGROUND = 0;

    void drawLabel(const std::string& text, int size, int x, int y, uint32_t color, uint32_t background,
                   img::Align align);
    int getLabelWidth(const std::string& text, int size, uint32_t color);

    const std::shared_ptr<IOverlayHelper> overlayHelper;
    img::Image& mapImage;
    int posX = 0;
    int posY = 0;
};

} // namespace maps

// An aerodrome on the map: a blob, a ring with its kind, a disc with its runway pattern, or its
// runways, depending on the scale of the view and the kind of aerodrome.
#pragma once

#include "maps/OverlayedNode.h"

namespace xdata {
class Airport;
}

namespace maps {

class OverlayedAirport : public OverlayedNode {
public:
    enum AerodromeType { AIRPORT = 0, AIRSTRIP = 1, SEAPORT = 2, HELIPORT = 3 };

    static std::shared_ptr<OverlayedNode> getInstanceIfVisible(std::shared_ptr<IOverlayHelper> map,
                                                               const xdata::Airport* airport);
    static bool isVisible(const std::shared_ptr<IOverlayHelper>& map, const xdata::Airport* airport);
    static bool isEnabled(const std::shared_ptr<IOverlayHelper>& map, const xdata::Airport* airport);
    static int getAerodromeType(const xdata::Airport* airport);
    static uint32_t getAirportColor(const xdata::Airport* airport);

    OverlayedAirport(std::shared_ptr<IOverlayHelper> map, const xdata::Airport* airport);

    void drawGraphics() override;
    void drawText(bool detailed) override;
    std::string getID() const override;

private:
    bool isBlob() const;
    void getRunwaysCentre(int zoom, int& x, int& y) const;
    int getMaxRunwayDistanceFromCentre(int zoom, int cx, int cy) const;
    void drawAirportBlob();
    void drawAirportICAORing();
    void drawAirportICAOCircleAndRwyPattern();
    void drawAirportICAOGeographicRunways();
    void drawRunwayRectangles(float size, uint32_t colour);
    void drawAirportGeographicRunways();

    const xdata::Airport* const airport; // owned by the world, which outlives the pass
    const int aerodromeType;
    const uint32_t color;
};

} // namespace maps

/*
 * Draws one aerodrome in a form that suits the scale of the view. Creation goes through
 * getInstanceIfVisible, which tests the overlay settings and the position first and gives null
 * when there is nothing to draw. The constructor then fixes pixel position, kind and colour, so a
 * node fits only the view it was made for. drawGraphics picks one drawing method from the view's
 * width, the number of visible aerodromes, the kind and the spread of the runways in pixels;
 * drawText shares its isBlob test, so that symbol and label change together.
 */
#include "maps/OverlayedAirport.h"

#include "libxdata/world/Airport.h"
#include "libxdata/world/Runway.h"

#include <algorithm>
#include <cmath>

namespace maps {

namespace {

constexpr uint32_t TOWER_COLOR = 0xFF107090;
constexpr uint32_t UNCONTROLLED_COLOR = 0xFF803070;
constexpr uint32_t HARD_RUNWAY_COLOR = 0xFF303030;
constexpr uint32_t WATER_RUNWAY_COLOR = 0xFF107090;
constexpr uint32_t SOFT_RUNWAY_COLOR = 0xFF006000;

// Runways this far outside the image may still reach into it.
constexpr int VISIBILITY_MARGIN = 100;
// Below this width of the view the runways are drawn at their real size.
constexpr double GEOGRAPHIC_WIDTH_NM = 5;
// Above this width and this many aerodromes, each one is just a blob.
constexpr double BLOB_WIDTH_NM = 200;
constexpr int BLOB_AERODROMES = 100;
constexpr double BLOB_SIZE = 2400; // radius times view width in nm
// Aerodromes whose runways fit this radius get a disc with their pattern instead.
constexpr int PATTERN_RADIUS = 16;
constexpr int PATTERN_DISC = 15;
// Pixels from the disc's centre to the furthest runway end. It must stay below PATTERN_DISC, or
// the white lines would run out of the coloured disc.
constexpr float PATTERN_REACH = 11;
// The white inner disc leaves 3 pixels of colour as the ring, and the symbols drawn inside have to
// fit the inner radius.
constexpr int RING_OUTER = 12;
constexpr int RING_INNER = 9;
constexpr int LABEL_GAP = 15;
constexpr int ID_SIZE = 14;
constexpr int DETAIL_SIZE = 12;
constexpr double FEET_PER_METRE = 3.28084;

float toRadians(float degrees) {
    return static_cast<float>(degrees * M_PI / 180);
}

} // namespace

std::shared_ptr<OverlayedNode> OverlayedAirport::getInstanceIfVisible(std::shared_ptr<IOverlayHelper> map,
                                                                      const xdata::Airport* airport) {
    if (!isVisible(map, airport)) {
        return nullptr;
    }
    return std::make_shared<OverlayedAirport>(std::move(map), airport);
}

// Tests the whole box around the aerodrome, not its centre, so that one with only an end in the
// image is still drawn. The settings come first, which spares the projection for kinds that are
// switched off.
bool OverlayedAirport::isVisible(const std::shared_ptr<IOverlayHelper>& map, const xdata::Airport* airport) {
    if (!isEnabled(map, airport)) {
        return false;
    }
    const xdata::Location& upLeft = airport->getLocationUpLeft();
    const xdata::Location& downRight = airport->getLocationDownRight();
    // Without both corners nothing can be ruled out, so the aerodrome counts as visible.
    if (!upLeft.isValid() || !downRight.isValid()) {
        return true;
    }
    int x1, y1, x2, y2;
    map->positionToPixel(upLeft.latitude, upLeft.longitude, x1, y1);
    map->positionToPixel(downRight.latitude, downRight.longitude, x2, y2);
    // Pixel positions never exceed PIXEL_LIMIT, so adding the margin cannot overflow an int.
    return map->isAreaVisible(x1 - VISIBILITY_MARGIN, y1 - VISIBILITY_MARGIN, x2 + VISIBILITY_MARGIN,
                              y2 + VISIBILITY_MARGIN);
}

bool OverlayedAirport::isEnabled(const std::shared_ptr<IOverlayHelper>& map, const xdata::Airport* airport) {
    const OverlayConfig& config = map->getOverlayConfig();
    switch (getAerodromeType(airport)) {
    case SEAPORT:
    case HELIPORT:
        return config.heliports_seaports;
    case AIRPORT:
        return config.airports;
    // Only AIRSTRIP is left here.
    default:
        return config.airstrips;
    }
}

// The first match wins. AIRSTRIP is what remains: not all water, not all heliports and no hard
// runway.
int OverlayedAirport::getAerodromeType(const xdata::Airport* airport) {
    if (airport->hasOnlyWaterRunways()) {
        return SEAPORT;
    }
    if (airport->hasOnlyHeliports()) {
        return HELIPORT;
    }
    return airport->hasHardRunway() ? AIRPORT : AIRSTRIP;
}

uint32_t OverlayedAirport::getAirportColor(const xdata::Airport* airport) {
    return airport->hasControlTower() ? TOWER_COLOR : UNCONTROLLED_COLOR;
}

OverlayedAirport::OverlayedAirport(std::shared_ptr<IOverlayHelper> map, const xdata::Airport* airport)
    : OverlayedNode(std::move(map)), airport(airport), aerodromeType(getAerodromeType(airport)),
      color(getAirportColor(airport)) {
    const xdata::Location& location = airport->getLocation();
    overlayHelper->positionToPixel(location.latitude, location.longitude, posX, posY);
}

std::string OverlayedAirport::getID() const {
    return airport->getID();
}

// Both limits must be exceeded: a view 300 nm wide with 100 aerodromes still gets full symbols,
// with 101 it gets blobs. Before navigation data has been drawn both values are 0 and the answer
// is false.
bool OverlayedAirport::isBlob() const {
    return overlayHelper->getMapWidthNM() > BLOB_WIDTH_NM && overlayHelper->getNumAerodromesVisible() > BLOB_AERODROMES;
}

// The blob test comes first because it applies to every kind. Below GEOGRAPHIC_WIDTH_NM all but
// heliports show their runways to scale; at wider views only the AIRPORT kind shows runways at
// all, and the others get the ring.
void OverlayedAirport::drawGraphics() {
    const double widthNM = overlayHelper->getMapWidthNM();
    if (isBlob()) {
        drawAirportBlob();
    } else if (widthNM < GEOGRAPHIC_WIDTH_NM) {
        if (aerodromeType == HELIPORT) {
            drawAirportICAORing();
        } else {
            drawAirportGeographicRunways();
        }
    } else if (aerodromeType != AIRPORT) {
        drawAirportICAORing();
    } else {
        // Measured at the zoom on screen, since the question is how much room the runways take
        // there: a furthest end at 15 pixels still gives the pattern disc, at 16 the runways are
        // drawn in place.
        const int zoom = overlayHelper->getZoomLevel();
        int cx, cy;
        getRunwaysCentre(zoom, cx, cy);
        if (getMaxRunwayDistanceFromCentre(zoom, cx, cy) < PATTERN_RADIUS) {
            drawAirportICAOCircleAndRwyPattern();
        } else {
            drawAirportICAOGeographicRunways();
        }
    }
}

// Takes the middle of the box in degrees and then projects it. The result is in pixels of the
// given zoom and may only be combined with positions of that same zoom.
void OverlayedAirport::getRunwaysCentre(int zoom, int& x, int& y) const {
    const xdata::Location& upLeft = airport->getLocationUpLeft();
    const xdata::Location& downRight = airport->getLocationDownRight();
    overlayHelper->positionToPixel((upLeft.latitude + downRight.latitude) / 2,
                                   (upLeft.longitude + downRight.longitude) / 2, x, y, zoom);
}

// Distance in whole pixels, rounded down, from the centre to the furthest runway location; 0 when
// there are no runways. The centre must come from getRunwaysCentre with the same zoom.
int OverlayedAirport::getMaxRunwayDistanceFromCentre(int zoom, int cx, int cy) const {
    // At the finest zoom level the squares exceed an int.
    int64_t maxSquare = 0;
    airport->forEachRunway([&](const std::shared_ptr<xdata::Runway>& runway) {
        const xdata::Location& location = runway->getLocation();
        int x, y;
        overlayHelper->positionToPixel(location.latitude, location.longitude, x, y, zoom);
        const int64_t dx = int64_t{x} - cx;
        const int64_t dy = int64_t{y} - cy;
        // Comparing squares needs just one root at the end. Coordinates differ by at most 2e9, so
        // the sum is at most 8e18 and fits 64 bits.
        maxSquare = std::max(maxSquare, dx * dx + dy * dy);
    });
    return static_cast<int>(std::sqrt(static_cast<double>(maxSquare)));
}

void OverlayedAirport::drawAirportBlob() {
    const double widthNM = overlayHelper->getMapWidthNM();
    if (widthNM != 0) {
        // The blob shrinks as the view widens: 10 pixels at 240 nm, 4 at 600 nm. AIRPORT blobs are
        // filled with the tower colour, the other kinds are white.
        const int radius = truncatePixel(BLOB_SIZE / widthNM);
        mapImage.fillCircle(posX, posY, radius, aerodromeType == AIRPORT ? color : WHITE);
    }
}

void OverlayedAirport::drawAirportICAORing() {
    mapImage.fillCircle(posX, posY, RING_OUTER, color);
    // Has to follow the coloured disc, which it covers except for the rim.
    mapImage.fillCircle(posX, posY, RING_INNER, WHITE);
    const int x = posX;
    const int y = posY;
    // Heliports get an H and seaports an anchor; for an airstrip the ring stays empty.
    if (airport->hasOnlyHeliports()) {
        mapImage.drawLine(x - 3, y - 5, x - 3, y + 5, color);
        mapImage.drawLine(x + 3, y - 5, x + 3, y + 5, color);
        mapImage.drawLine(x - 3, y, x + 3, y, color);
    } else if (airport->hasOnlyWaterRunways()) {
        mapImage.drawLine(x - 3, y - 4, x + 3, y - 4, color);
        mapImage.drawLine(x, y - 4, x, y + 4, color);
        mapImage.drawLineAA(x, y + 4, x + 4, y + 1, color);
        mapImage.drawLineAA(x, y + 4, x - 4, y + 1, color);
    }
}

void OverlayedAirport::drawAirportICAOCircleAndRwyPattern() {
    mapImage.fillCircle(posX, posY, PATTERN_DISC, color);

    // The finest zoom level gives the pattern its resolution; only differences of pixels count.
    const int zoom = overlayHelper->getMaxZoomLevel();
    int cx, cy;
    getRunwaysCentre(zoom, cx, cy);
    const int distance = getMaxRunwayDistanceFromCentre(zoom, cx, cy);
    // All runway locations coincide with the centre, or there are none. The plain disc stays, as
    // the factor would be 0 and is divided by below.
    if (distance == 0) {
        return;
    }
    // Scales the furthest end to PATTERN_REACH: with a distance of 550 the factor is 50, and that
    // end lands 11 pixels from the centre.
    const float factor = static_cast<float>(distance) / PATTERN_REACH;
    // The centre is scaled like the runway ends, so subtracting it leaves an offset to add to posX
    // and posY. With factor 50, cx 100000 and x1 100550 become 2000 and 2011, which puts the end
    // at posX + 11.
    const int sx = truncatePixel(cx / factor);
    const int sy = truncatePixel(cy / factor);
    airport->forEachRunwayPair([&](const std::shared_ptr<xdata::Runway>& first,
                                   const std::shared_ptr<xdata::Runway>& second) {
        int x1, y1, x2, y2;
        overlayHelper->positionToPixel(first->getLocation().latitude, first->getLocation().longitude, x1, y1, zoom);
        overlayHelper->positionToPixel(second->getLocation().latitude, second->getLocation().longitude, x2, y2, zoom);
        mapImage.drawLineAA(static_cast<float>(truncatePixel(x1 / factor) + posX - sx),
                            static_cast<float>(truncatePixel(y1 / factor) + posY - sy),
                            static_cast<float>(truncatePixel(x2 / factor) + posX - sx),
                            static_cast<float>(truncatePixel(y2 / factor) + posY - sy), WHITE);
    });
}

void OverlayedAirport::drawAirportICAOGeographicRunways() {
    // All wide rectangles are drawn before any narrow one. Done runway by runway, the coloured
    // edge of one would cut through the white core of another that it crosses.
    drawRunwayRectangles(10, color);
    drawRunwayRectangles(3, WHITE);
}

// Size is the distance from a runway end to the corners beside it, not the width. The corners lie
// 45 degrees to either side of the runway's direction, so the rectangle also reaches past both
// ends.
void OverlayedAirport::drawRunwayRectangles(float size, uint32_t colour) {
    airport->forEachRunwayPair([&](const std::shared_ptr<xdata::Runway>& first,
                                   const std::shared_ptr<xdata::Runway>& second) {
        int x1, y1, x2, y2;
        overlayHelper->positionToPixel(first->getLocation().latitude, first->getLocation().longitude, x1, y1);
        overlayHelper->positionToPixel(second->getLocation().latitude, second->getLocation().longitude, x2, y2);
        const float angle = std::atan2(static_cast<float>(y2 - y1), static_cast<float>(x2 - x1)) * 180 / float(M_PI);
        const float a = toRadians(angle + 45);
        const float b = toRadians(angle - 45);
        const int ca = static_cast<int>(std::cos(a) * size);
        const int sa = static_cast<int>(std::sin(a) * size);
        const int cb = static_cast<int>(std::cos(b) * size);
        const int sb = static_cast<int>(std::sin(b) * size);
        // The corners must go round the outline in order. For size 10 and ends (100, 50) and (140,
        // 50) they are (147, 57), (147, 43), (93, 43) and (93, 57).
        mapImage.fillRectangle(x2 + ca, y2 + sa, x2 + cb, y2 + sb, x1 - ca, y1 - sa, x1 - cb, y1 - sb, colour);
    });
}

void OverlayedAirport::drawAirportGeographicRunways() {
    airport->forEachRunwayPair([&](const std::shared_ptr<xdata::Runway>& first,
                                   const std::shared_ptr<xdata::Runway>& second) {
        const float length = first->getLength();
        const float width = first->getWidth();
        // Length and width are needed for the ratio below, so a runway lacking either is left out.
        if (std::isnan(length) || std::isnan(width) || length == 0 || width == 0) {
            return;
        }
        int x1, y1, x2, y2;
        overlayHelper->positionToPixel(first->getLocation().latitude, first->getLocation().longitude, x1, y1);
        overlayHelper->positionToPixel(second->getLocation().latitude, second->getLocation().longitude, x2, y2);
        // The pixel vector of the runway, shortened to about its width.
        const auto ratio = static_cast<float>(double{length} / (double{width} * 1.1));
        // The surface is read from the first end and stands for the whole runway.
        const uint32_t colour = first->hasHardSurface() ? HARD_RUNWAY_COLOR
                                : first->isWater()      ? WATER_RUNWAY_COLOR
                                                        : SOFT_RUNWAY_COLOR;
        // Swapping dx and dy and negating one turns this vector across the runway, and it is laid
        // off to both sides. At 2200 by 50 the ratio is 40; a runway 400 pixels long gives an
        // offset of 10, thus a strip 20 pixels wide.
        const int dx = truncatePixel(static_cast<float>(x1 - x2) / ratio);
        const int dy = truncatePixel(static_cast<float>(y1 - y2) / ratio);
        if (dx != 0 || dy != 0) {
            mapImage.fillRectangle(x1 + dy, y1 - dx, x1 - dy, y1 + dx, x2 - dy, y2 + dx, x2 + dy, y2 - dx, colour);
        } else {
            // Both offsets were truncated to 0, which would leave a rectangle without width, so a
            // thin line keeps the runway visible.
            mapImage.drawLineAA(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                                static_cast<float>(y2), colour);
        }
    });
}

// The detailed text is drawn at any scale, while the plain ID is dropped for a blob.
void OverlayedAirport::drawText(bool detailed) {
    if (!detailed && isBlob()) {
        return;
    }
    int y = posY + LABEL_GAP;
    const xdata::Location& downRight = airport->getLocationDownRight();
    if (downRight.isValid()) {
        int x;
        // Moves the label below the lower edge of the box, clear of the runways. Only y is used;
        // the label stays centred on posX.
        overlayHelper->positionToPixel(downRight.latitude, downRight.longitude, x, y);
        y += LABEL_GAP;
    }
    if (!detailed) {
        drawLabel(airport->getID(), ID_SIZE, posX, y, color, LABEL_BACKGROUND, img::ALIGN_CENTER);
        return;
    }
    const std::string title = airport->getName() + " (" + airport->getID() + ")";
    // A longest runway of 2500 m reads 82. Below 100 feet the value is 0 and is left out of the
    // details.
    const int hundredsOfFeet = truncatePixel(airport->getLongestRunwayLength() * FEET_PER_METRE / 100);
    const std::string longest = hundredsOfFeet != 0 ? " " + std::to_string(hundredsOfFeet) : "";
    const std::string details =
        " " + std::to_string(airport->getElevation()) + longest + " " + airport->getInitialATCContactInfo() + " ";
    drawLabel(title, ID_SIZE, posX, y, color, LABEL_BACKGROUND, img::ALIGN_CENTER);
    drawLabel(details, DETAIL_SIZE, posX, y + ID_SIZE, color, LABEL_BACKGROUND, img::ALIGN_CENTER);
}

} // namespace maps

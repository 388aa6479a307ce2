/*
 * Draws beacons, VORs, DMEs and localizers as symbols with labels. For each kind,
 * getInstanceIfVisible checks that the fix has the equipment, that its switch is on and that the
 * symbol reaches into the view, and returns null otherwise. The node it makes is then asked for
 * its graphics and later for its text, either a short identifier or the framed box with frequency
 * and Morse code. Nodes keep a pointer to the fix, so the fix must outlive them. The beacon icon
 * is built once and shared, whereas a localizer's tail is computed anew for each node from the
 * current map width.
 */
#include "maps/OverlayedNavaids.h"

#include "libxdata/world/Fix.h"
#include "platform/Logger.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

namespace maps {

namespace {

constexpr uint32_t NDB_COLOR = 0xFF803070;
constexpr uint32_t VOR_COLOR = 0xFF3030FF;
constexpr uint32_t ILS_COLOR = 0xFF006000;
constexpr int SHORT_LABEL_SIZE = 12;
constexpr int LABEL_OFFSET = 20; // of the VOR and DME labels, up and left
constexpr int BOX_LEFT = 47;
constexpr int BOX_UP = 37;
// Equal to the radius of the rose, so a station outside the view is still drawn while its rose
// reaches in.
constexpr int VOR_VISIBILITY = 70;
// Wider than the square of the symbol needs, because the labels start up to 47 pixels to the left
// of the station.
constexpr int DME_VISIBILITY = 60;

// The icon is drawn at this size and then reduced. From the middle at 98, the outer ring with its
// dots reaches 74 pixels, so it stays clear of the edge.
constexpr int NDB_SOURCE_SIZE = 197;
constexpr int NDB_SIZE = 53;
constexpr int NDB_DOT = 4;

constexpr float ROSE_RADIUS = 70;
// 0.84 times the rose's radius, so the base of an arrow lies where the long ticks begin.
constexpr float ARROW_RADIUS = 58.8f;
constexpr int DME_HALF_SIDE = 8;

// On either side of the course, which makes the tail 5 degrees wide.
constexpr double TAIL_HALF_ANGLE = 2.5;
constexpr double TAIL_INNER = 0.95;

// Computed directly instead of from the map's table of whole degrees, since the edges of a tail
// fall on fractions of a degree.
double sinDegrees(double degrees) {
    return std::sin(static_cast<float>(degrees) * M_PI / 180);
}

double cosDegrees(double degrees) {
    return std::cos(static_cast<float>(degrees) * M_PI / 180);
}

void pixelOf(const IOverlayHelper& map, const xdata::Fix& fix, int& x, int& y) {
    map.positionToPixel(fix.getLocation().latitude, fix.getLocation().longitude, x, y);
}

} // namespace

// Shared by all beacons; a width of 0 means that it has not been built yet.
img::Image OverlayedNDB::ndbIcon;
int OverlayedNDB::radius = 0;

std::shared_ptr<OverlayedNode> OverlayedNDB::getInstanceIfVisible(std::shared_ptr<IOverlayHelper> map,
                                                                  const xdata::Fix& fix) {
    if (!fix.getNDB() || !map->getOverlayConfig().NDBs) {
        return nullptr;
    }
    // The icon must exist before the visibility test, because building it sets the radius that
    // serves as the margin there.
    if (ndbIcon.getWidth() == 0) {
        createNDBIcon();
    }
    if (!map->isLocVisibleWithMargin(fix.getLocation(), radius)) {
        return nullptr;
    }
    return std::make_shared<OverlayedNDB>(std::move(map), &fix);
}

void OverlayedNDB::createNDBIcon() {
    constexpr int middle = NDB_SOURCE_SIZE / 2;
    constexpr int ringSteps[] = {2, 30, 24, 20, 15}; // the innermost dots merge into a solid ring
    ndbIcon.resize(NDB_SOURCE_SIZE, NDB_SOURCE_SIZE, 0);
    ndbIcon.fillCircle(middle, middle, NDB_DOT, NDB_COLOR);
    for (int ring = 0; ring < 5; ring++) {
        // The rings lie at 14, 28, 42, 56 and 70 pixels and carry 180, 12, 15, 18 and 24 dots.
        // Each angular step divides 360, so the gap that closes a ring is as wide as the others.
        const int ringRadius = 14 * (ring + 1);
        for (int angle = 0; angle < 360; angle += ringSteps[ring]) {
            LOG_INFO(false, "ring = %d, radius = %d, angle = %d", ring, ringRadius, angle);
            const double radians = angle * M_PI / 180;
            ndbIcon.fillCircle(middle + static_cast<int>(std::cos(radians) * ringRadius),
                               middle + static_cast<int>(std::sin(radians) * ringRadius), NDB_DOT, NDB_COLOR);
        }
    }
    ndbIcon.scale(NDB_SIZE, NDB_SIZE);
    // Read back from the scaled icon: 53 / 2 gives 26. Drawing, labels and the visibility margin
    // all count from this value.
    radius = ndbIcon.getWidth() / 2;
}

OverlayedNDB::OverlayedNDB(std::shared_ptr<IOverlayHelper> map, const xdata::Fix* fix)
    : OverlayedFix(std::move(map), fix) {}

// Up and to the right of the symbol, 31 pixels each way with the radius of 26. The short label is
// drawn there too.
int OverlayedNDB::getHotspotX() const {
    return posX + radius + 5;
}

int OverlayedNDB::getHotspotY() const {
    return posY - radius - 5;
}

void OverlayedNDB::drawGraphics() {
    mapImage.blendImage0(ndbIcon, posX - radius, posY - radius);
}

void OverlayedNDB::drawText(bool detailed) {
    if (detailed) {
        drawNavTextBox(overlayHelper, "", fix->getID(), fix->getNDB()->getFrequency().getFrequencyString(false),
                       posX + radius, posY - radius - 10, NDB_COLOR, "");
    } else {
        drawLabel(fix->getID(), SHORT_LABEL_SIZE, getHotspotX(), getHotspotY(), NDB_COLOR, LABEL_BACKGROUND,
                  img::ALIGN_CENTER);
    }
}

std::shared_ptr<OverlayedNode> OverlayedVOR::getInstanceIfVisible(std::shared_ptr<IOverlayHelper> map,
                                                                  const xdata::Fix& fix) {
    // The equipment is tested first, as drawGraphics and drawText use the VOR without a further
    // check.
    if (!fix.getVOR() || !map->getOverlayConfig().VORs || !map->isLocVisibleWithMargin(fix.getLocation(), VOR_VISIBILITY)) {
        return nullptr;
    }
    return std::make_shared<OverlayedVOR>(std::move(map), &fix);
}

void OverlayedVOR::drawGraphics() {
    const int x = posX;
    const int y = posY;
    // Draws nothing when the station has no DME, so this one node serves a plain VOR and a VOR/DME
    // alike.
    OverlayedDME::drawGraphicsStatic(overlayHelper, fix, x, y);

    // The casts cut towards zero, which makes the centre mark two pixels wide: x = 100 gives 99
    // and 100.
    const int nearX = static_cast<int>(x - 0.4);
    const int farX = static_cast<int>(x + 0.4);
    const int nearY = static_cast<int>(y - 0.4);
    const int farY = static_cast<int>(y + 0.4);
    mapImage.drawLine(nearX, nearY, farX, farY, VOR_COLOR);
    mapImage.drawLine(nearX, farY, farX, nearY, VOR_COLOR);

    // Offsets from the station, in order around the outline; the remainder below joins the last
    // corner to the first. The outline reaches 8 pixels, as far as the sides of the DME square.
    const int hexagon[][2] = {{4, -8}, {8, 0}, {4, 8}, {-4, 8}, {-8, 0}, {-4, -8}};
    for (size_t i = 0; i < std::size(hexagon); i++) {
        const auto& from = hexagon[i];
        const auto& to = hexagon[(i + 1) % std::size(hexagon)];
        mapImage.drawLine(x + from[0], y + from[1], x + to[0], y + to[1], VOR_COLOR);
    }

    // The rose's zero lies at the station's slaved variation, clockwise from the top.
    mapImage.drawCircle(x, y, static_cast<int>(ROSE_RADIUS), VOR_COLOR);
    // Cut to whole degrees, since fastPolarToCartesian takes whole angles.
    const int bearing = static_cast<int>(fix->getVOR()->getBearing());
    const auto line = [&](double x1, double y1, double x2, double y2) {
        mapImage.drawLineAA(static_cast<float>(x + x1), static_cast<float>(y + y1), static_cast<float>(x + x2),
                            static_cast<float>(y + y2), VOR_COLOR);
    };
    // k counts from the rose's own zero. Adding the bearing may go beyond 360, which the map
    // reduces to a full turn.
    for (int k = 0; k <= 360; k += 10) {
        const int angle = bearing + k;
        double outerX, outerY, innerX, innerY;
        overlayHelper->fastPolarToCartesian(ROSE_RADIUS, angle, outerX, outerY);
        // Ticks at multiples of 30 degrees run from 58.8 to 70 pixels, the others from 64.4.
        const float tick = k % 30 == 0 ? 0.84f : 0.92f;
        overlayHelper->fastPolarToCartesian(ROSE_RADIUS * tick, angle, innerX, innerY);
        // The zero radial is drawn from the station to the rim, which makes the rose's orientation
        // visible.
        if (k == 0) {
            line(0, 0, outerX, outerY);
        } else {
            line(innerX, innerY, outerX, outerY);
        }
        // Every quarter carries a slim arrowhead with its tip on the rim and a base about 4 pixels
        // wide.
        if (k % 90 == 0) {
            double leftX, leftY, rightX, rightY;
            overlayHelper->fastPolarToCartesian(ARROW_RADIUS, angle - 2, leftX, leftY);
            overlayHelper->fastPolarToCartesian(ARROW_RADIUS, angle + 2, rightX, rightY);
            line(leftX, leftY, outerX, outerY);
            line(rightX, rightY, outerX, outerY);
            line(leftX, leftY, rightX, rightY);
        }
    }
}

void OverlayedVOR::drawText(bool detailed) {
    if (detailed) {
        drawNavTextBox(overlayHelper, fix->getDME() ? "VOR/DME" : "VOR", fix->getID(),
                       fix->getVOR()->getFrequency().getFrequencyString(false), posX - BOX_LEFT, posY - BOX_UP,
                       VOR_COLOR, "");
    } else {
        drawLabel(fix->getID(), SHORT_LABEL_SIZE, posX - LABEL_OFFSET, posY - LABEL_OFFSET, VOR_COLOR,
                  LABEL_BACKGROUND, img::ALIGN_CENTER);
    }
}

std::shared_ptr<OverlayedNode> OverlayedDME::getInstanceIfVisible(std::shared_ptr<IOverlayHelper> map,
                                                                  const xdata::Fix& fix) {
    // DMEs follow the switch of the VORs. A fix that has a VOR as well would also pass here, so
    // the choice between the two kinds lies with the caller.
    if (!fix.getDME() || !map->getOverlayConfig().VORs || !map->isLocVisibleWithMargin(fix.getLocation(), DME_VISIBILITY)) {
        return nullptr;
    }
    return std::make_shared<OverlayedDME>(std::move(map), &fix);
}

// Static and given its position, so that OverlayedVOR can add the square without creating a DME
// node.
void OverlayedDME::drawGraphicsStatic(const std::shared_ptr<IOverlayHelper>& map, const xdata::Fix* fix, int x,
                                      int y) {
    if (!fix->getDME()) {
        return;
    }
    // The returned shared pointer ends with this statement. The reference stays valid because the
    // map keeps its image for as long as it lives.
    img::Image& image = *map->getMapImage();
    constexpr int d = DME_HALF_SIDE;
    image.drawLine(x - d, y - d, x + d, y - d, VOR_COLOR);
    image.drawLine(x + d, y - d, x + d, y + d, VOR_COLOR);
    image.drawLine(x + d, y + d, x - d, y + d, VOR_COLOR);
    image.drawLine(x - d, y + d, x - d, y - d, VOR_COLOR);
}

void OverlayedDME::drawGraphics() {
    drawGraphicsStatic(overlayHelper, fix, posX, posY);
}

void OverlayedDME::drawText(bool detailed) {
    if (detailed) {
        drawNavTextBox(overlayHelper, "DME", fix->getID(), fix->getDME()->getFrequency().getFrequencyString(false),
                       posX - BOX_LEFT, posY - BOX_UP, VOR_COLOR, "");
    } else {
        drawLabel(fix->getID(), SHORT_LABEL_SIZE, posX - LABEL_OFFSET, posY - LABEL_OFFSET, VOR_COLOR,
                  LABEL_BACKGROUND, img::ALIGN_CENTER);
    }
}

std::shared_ptr<OverlayedNode> OverlayedILSLocalizer::getInstanceIfVisible(std::shared_ptr<IOverlayHelper> map,
                                                                           const xdata::Fix& fix) {
    if (!fix.getILSLocalizer() || !map->getOverlayConfig().ILSs) {
        return nullptr;
    }
    int x, y;
    pixelOf(*map, fix, x, y);
    // All points start at the station, where getTailCoords leaves them for a fix without a
    // localizer. A margin around the station would not do here, as a long tail can cross the view
    // while its station is far outside.
    int outer1X = x, outer1Y = y, innerX = x, innerY = y, outer2X = x, outer2Y = y;
    getTailCoords(map, &fix, outer1X, outer1Y, innerX, innerY, outer2X, outer2Y);
    // The inner point lies inside the triangle of the other three.
    if (!map->isAreaVisible(std::min({x, outer1X, outer2X}), std::min({y, outer1Y, outer2Y}),
                            std::max({x, outer1X, outer2X}), std::max({y, outer1Y, outer2Y}))) {
        return nullptr;
    }
    return std::make_shared<OverlayedILSLocalizer>(std::move(map), &fix, outer1X, outer1Y, innerX, innerY, outer2X,
                                                   outer2Y);
}

void OverlayedILSLocalizer::getTailCoords(const std::shared_ptr<IOverlayHelper>& map, const xdata::Fix* fix,
                                          int& outer1X, int& outer1Y, int& innerX, int& innerY, int& outer2X,
                                          int& outer2Y) {
    const auto localizer = fix->getILSLocalizer();
    if (!localizer) {
        return;
    }
    int x, y;
    pixelOf(*map, *fix, x, y);
    // Away from the runway.
    const double course = std::fmod(localizer->getRunwayHeading() + 180, 360);
    float full = 0;
    float inner = 0;
    // A width of 0 would make the division below meaningless; the tail then keeps length 0 and
    // shrinks to the station.
    const double widthNM = map->getMapWidthNM();
    if (widthNM != 0) {
        // The range in nautical miles becomes pixels: 18 nm on a map 1000 pixels and 50 nm wide
        // give 360, and the inner point lies at 342. The product is formed in 64 bits so that a
        // long range on a wide image cannot overflow.
        const double length = static_cast<double>(int64_t{localizer->getRange()} * map->getMapImage()->getWidth()) / widthNM;
        full = static_cast<float>(length);
        inner = static_cast<float>(length * TAIL_INNER);
    }
    // Angles run clockwise from the top, and y is subtracted because it grows downwards.
    const auto point = [&](double angle, float reach, int& px, int& py) {
        px = truncatePixel(sinDegrees(angle) * reach + x);
        py = truncatePixel(y - cosDegrees(angle) * reach);
    };
    // For a runway heading of 90 the course is 270 and the outer points lie at 267.5 and 272.5
    // degrees. The shorter middle line gives the tail its notch.
    point(course - TAIL_HALF_ANGLE, full, outer1X, outer1Y);
    point(course, inner, innerX, innerY);
    point(course + TAIL_HALF_ANGLE, full, outer2X, outer2Y);
}

// The hotspot is computed from the parameters, which hide the members of the same names here, and
// from the position set by the base. With the station at x = 100 and the inner point at 400 it
// lies at 340. The sums use 64 bits because a tail seen from close up can end far outside the
// image.
OverlayedILSLocalizer::OverlayedILSLocalizer(std::shared_ptr<IOverlayHelper> map, const xdata::Fix* fix, int outer1X,
                                             int outer1Y, int innerX, int innerY, int outer2X, int outer2Y)
    : OverlayedFix(std::move(map), fix), outer1X(outer1X), outer1Y(outer1Y), innerX(innerX), innerY(innerY),
      outer2X(outer2X), outer2Y(outer2Y),
      // Four fifths along the tail, where the label does not cover the runway.
      hotspotX(static_cast<int>((int64_t{posX} + 4 * int64_t{innerX}) / 5)),
      hotspotY(static_cast<int>((int64_t{posY} + 4 * int64_t{innerY}) / 5 - 20)) {}

void OverlayedILSLocalizer::drawGraphics() {
    const auto line = [&](int x1, int y1, int x2, int y2) {
        mapImage.drawLineAA(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                            static_cast<float>(y2), ILS_COLOR);
    };
    line(posX, posY, outer1X, outer1Y);
    line(posX, posY, innerX, innerY);
    line(posX, posY, outer2X, outer2Y);
    // These two edges join the inner point to the outer ones and close the notch.
    line(innerX, innerY, outer1X, outer1Y);
    line(innerX, innerY, outer2X, outer2Y);
}

void OverlayedILSLocalizer::drawText(bool detailed) {
    const auto localizer = fix->getILSLocalizer();
    if (!detailed) {
        drawLabel(fix->getID(), SHORT_LABEL_SIZE, hotspotX, hotspotY, ILS_COLOR, LABEL_BACKGROUND, img::ALIGN_CENTER);
        return;
    }
    const std::string type = std::string(localizer->isLocalizerOnly() ? "LOC" : "ILS") + (fix->getDME() ? "/DME" : "");
    // NaN stands for an unknown magnetic heading; the box then gets an empty footer in place of a
    // course.
    const double magnetic = localizer->getRunwayHeadingMagnetic();
    std::string course;
    if (!std::isnan(magnetic)) {
        // Courses are written from 001 to 360: north is 360, never 000.
        const int degrees = static_cast<int>(std::floor(magnetic + 0.5));
        // A heading of 5.4 gives 005 and 359.6 gives 360, while 0.3 rounds to 0 and is written as
        // 360.
        course = platform::formatString("%03d", degrees == 0 ? 360 : degrees);
    }
    // The hotspot is the top-left corner of the box, whereas the short label above is centred on
    // it.
    drawNavTextBox(overlayHelper, type, fix->getID(), localizer->getFrequency().getFrequencyString(false), hotspotX,
                   hotspotY, ILS_COLOR, course);
}

} // namespace maps

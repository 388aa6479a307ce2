/*
 * Paints what lies over the stitched tiles and keeps the state that painting reads. The stitcher
 * drives it through two callbacks: drawOverlays fills the unrotated image with nodes, traffic, the
 * user's aircraft and the calibration mark, and finishFrame later stamps the attribution on the
 * target image and notifies the client. New aircraft positions and calibration steps are stored
 * first and a frame is requested afterwards. Geographic positions pass through positionToPixel and
 * pixelToPosition, which count pixels of the unrotated image around the stitcher's centre. The
 * object must be owned by a shared pointer, because the nodes made in a pass are given one to it.
 */
#include "maps/OverlayedMap.h"

#include "libxdata/world/Airport.h"
#include "libxdata/world/World.h"
#include "maps/OverlayedNode.h"
#include "platform/Logger.h"
#include "platform/Platform.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <tuple>

namespace maps {

namespace {

constexpr const char* PLANE_ICON_FILE = "if_icon-plane_211875.png";

constexpr int COPYRIGHT_SIZE = 16;
constexpr uint32_t COPYRIGHT_COLOR = 0x404040;

// In degrees; smaller changes are not worth a redraw.
constexpr double MIN_MOVE = 1e-7;
constexpr double MIN_TURN = 0.1;

// Aircraft within this distance above or below the user's, the limit included, count as being at
// the same level.
constexpr double SAME_LEVEL_METRES = 30;
constexpr double FEET_PER_METRE = 3.28084;
constexpr int TRAFFIC_RING_RADIUS = 6;
constexpr int LEVEL_LABEL_SIZE = 12;
constexpr int LEVEL_LABEL_ABOVE = -17;
constexpr int LEVEL_LABEL_BELOW = 7;
constexpr uint32_t LABEL_BACKGROUND = 0x80FFFFFF;

constexpr uint32_t POINT_1_COLOR = 0xFFFF0000;
constexpr uint32_t POINT_2_COLOR = 0xFF0000FF;

constexpr int FULL_TURN = 360;

constexpr double METRES_PER_NM = 1852;
constexpr double FEET_PER_NM = 6076;
// Serves twice: as the widest view that still gets navigation data, and as the longitude of the
// antimeridian at which a view is split.
constexpr double MAX_VIEW_LONGITUDES = 180;
// Ordinary labels are drawn only below this many nodes, and in detail below the second number.
constexpr size_t MAX_LABELLED_NODES = 200;
constexpr size_t MAX_DETAILED_NODES = 40;

constexpr uint32_t SCALE_COLOR = 0xFF000000;
constexpr int SCALE_LEFT = 5;
constexpr int SCALE_TOP = 195;
constexpr int SCALE_TICK = 10;
constexpr int SCALE_LABEL_SIZE = 12;
constexpr double SCALE_PIXELS = 300; // the most the bar may span

double toRadians(double degrees) {
    return degrees * M_PI / 180;
}

// The sines of the whole degrees, followed by their cosines.
const auto sinCosTable = [] {
    // The sine of d stands at index d and its cosine at 360 + d, so the table holds 720 values and
    // an index must first be reduced to 0 to 359.
    std::array<float, 2 * FULL_TURN> table{};
    for (int degrees = 0; degrees < FULL_TURN; degrees++) {
        table[degrees] = static_cast<float>(std::sin(toRadians(degrees)));
        table[FULL_TURN + degrees] = static_cast<float>(std::cos(toRadians(degrees)));
    }
    return table;
}();

// The remainder of a negative number is negative in C++, so one turn is added before the second
// remainder: -90 stays -90, becomes 270 and remains 270, while 450 gives 90, then 450, then 90.
int reduceAngle(int degrees) {
    return (degrees % FULL_TURN + FULL_TURN) % FULL_TURN;
}

// Elevation is not compared, so an aircraft that only climbs shows its new level with the next
// redraw that something else causes.
bool hasMoved(const orvix::Location& before, const orvix::Location& now) {
    return std::abs(now.latitude - before.latitude) > MIN_MOVE ||
           std::abs(now.longitude - before.longitude) > MIN_MOVE || std::abs(now.heading - before.heading) > MIN_TURN;
}

// The nearest hundred feet in three digits; below sea level it stays at 000.
std::string flightLevelLabel(double elevation) {
    // Adding 50 feet before the division rounds to the nearest hundred: 1000 m are 3280.84 ft,
    // which become 3330.84 and then 33, written as 033. The remainder below keeps the label at
    // three digits.
    const int level = std::max(truncatePixel(elevation * FEET_PER_METRE + 50) / 100, 0);
    return platform::formatString("%03d", level % 1000);
}

} // namespace

// The image and the tile source are fetched through the member, because the parameter has been
// moved from by then. The members are initialised in the order of their declaration, so stitcher
// must stay declared before the two, and overlayConfig before the colours.
OverlayedMap::OverlayedMap(std::shared_ptr<img::Stitcher> view, std::shared_ptr<OverlayConfig> config)
    : stitcher(std::move(view)), mapImage(stitcher->getPreRotatedImage()), tileSource(stitcher->getTileSource()),
      overlayConfig(std::move(config)), copyrightStamp(img::MAP_FONT), colorBelow(overlayConfig->color_below),
      colorSame(overlayConfig->color_same), colorAbove(overlayConfig->color_above) {
    copyrightStamp.setSize(COPYRIGHT_SIZE);
    copyrightStamp.setColor(COPYRIGHT_COLOR);
    copyrightStamp.setText(tileSource->getCopyrightInfo());

    // A shared pointer in these would keep map, stitcher and loader thread alive forever.
    stitcher->setPreRotateCallback([this] { drawOverlays(); });
    stitcher->setRedrawCallback([this] { finishFrame(); });
}

// The stitcher is shared and may outlive the map. Its callbacks hold a bare pointer to this
// object, so they must be cleared before the members go.
OverlayedMap::~OverlayedMap() {
    stitcher->setPreRotateCallback(nullptr);
    stitcher->setRedrawCallback(nullptr);
}

// A missing or unreadable icon is logged and does not stop the caller; the rest of the map works
// without it.
void OverlayedMap::loadOverlayIcons(const std::string& directory) {
    try {
        planeIcon.loadImageFile(directory + PLANE_ICON_FILE);
    } catch (const std::exception& e) {
        logger::warn("Couldn't load icon %s: %s", PLANE_ICON_FILE, e.what());
    }
}

void OverlayedMap::setRedrawCallback(std::function<void()> callback) {
    redrawCallback = std::move(callback);
}

void OverlayedMap::setNavWorld(std::shared_ptr<xdata::World> world) {
    navWorld = std::move(world);
}

void OverlayedMap::setPlaneLocations(const std::vector<orvix::Location>& locations) {
    if (!isCalibrated()) {
        return;
    }
    // The size test must come first: std::equal reads as many stored entries as the new list has,
    // and a longer new list would run past the end. A shorter list whose entries have stayed in
    // place counts as unchanged.
    const bool changed = locations.size() > planeLocations.size() ||
                         !std::equal(locations.begin(), locations.end(), planeLocations.begin(), std::not_fn(hasMoved));
    // Stored even when no redraw follows, so that centerOnPlane and the next frame use the latest
    // positions. It has to precede updateImage, since drawing reads this list.
    planeLocations = locations;
    if (changed) {
        updateImage();
    }
}

void OverlayedMap::centerOnWorldPos(double latitude, double longitude) {
    if (!isCalibrated()) {
        return;
    }
    const int zoom = getZoomLevel();
    // The tile source takes longitude before latitude, the reverse of the order used by the
    // methods here. The result is a fractional tile position, cut to whole tiles just for the
    // validity test, so the centre keeps its full precision.
    const auto [tileX, tileY] = tileSource->worldToXY(longitude, latitude, zoom);
    if (tileSource->isTileValid(stitcher->getCurrentPage(), truncatePixel(tileX), truncatePixel(tileY), zoom)) {
        stitcher->setCenter(tileX, tileY);
    }
}

void OverlayedMap::centerOnPlane() {
    if (!planeLocations.empty()) {
        centerOnWorldPos(planeLocations.front().latitude, planeLocations.front().longitude);
    }
}

void OverlayedMap::zoomIn() {
    stitcher->setZoomLevel(getZoomLevel() + 1);
}

void OverlayedMap::zoomOut() {
    stitcher->setZoomLevel(getZoomLevel() - 1);
}

void OverlayedMap::pan(int dx, int dy, int clickX, int clickY) {
    if (clickX >= 0 && clickY >= 0) {
        // The click arrives in pixels of the rotated view and is converted in place to those of
        // the unrotated image, which pixelToPosition expects. This must happen before the pan, as
        // the conversion to a position depends on the current centre. Stored as a position, the
        // point stays on its spot of the map when the view moves.
        stitcher->convertSourceImageToRenderedCoords(clickX, clickY);
        pixelToPosition(clickX, clickY, hotspotLat, hotspotLon);
    }
    stitcher->pan(dx, dy);
}

void OverlayedMap::updateImage() {
    stitcher->updateImage();
}

void OverlayedMap::doWork() {
    stitcher->doWork();
}

int OverlayedMap::getZoomLevel() const {
    return stitcher->getZoomLevel();
}

int OverlayedMap::getMaxZoomLevel() const {
    return tileSource->getMaxZoomLevel();
}

void OverlayedMap::positionToPixel(double latitude, double longitude, int& x, int& y) const {
    positionToPixel(latitude, longitude, x, y, getZoomLevel());
}

void OverlayedMap::positionToPixel(double latitude, double longitude, int& x, int& y, int zoom) const {
    if (!std::isnan(wrapCenterLongitude)) {
        // Moves the longitude by whole turns to the copy nearest the middle of the view. With the
        // middle at 180, a node at -179 gives 359 / 360, rounded to 1, and is placed at 181, right
        // beside its neighbours at 179 instead of a world away.
        longitude += FULL_TURN * std::round((wrapCenterLongitude - longitude) / FULL_TURN);
    }
    const auto [tileWidth, tileHeight] = tileSource->getTileDimensions(zoom);
    const auto [centerX, centerY] = stitcher->getCenter();
    const auto [tileX, tileY] = tileSource->worldToXY(longitude, latitude, zoom);
    // The distance from the centre is measured in tiles, turned into pixels by the tile size and
    // counted from the middle of the image. The result may lie far outside the image; callers test
    // visibility themselves.
    x = truncatePixel((tileX - centerX) * tileWidth + mapImage->getWidth() / 2);
    y = truncatePixel((tileY - centerY) * tileHeight + mapImage->getHeight() / 2);
}

// The inverse of positionToPixel at the current zoom level, except that it leaves the longitude as
// the source counts it and applies no wrap.
void OverlayedMap::pixelToPosition(int x, int y, double& latitude, double& longitude) const {
    const int zoom = getZoomLevel();
    const auto [tileWidth, tileHeight] = tileSource->getTileDimensions(zoom);
    const auto [centerX, centerY] = stitcher->getCenter();
    const double tileX = (x - mapImage->getWidth() * 0.5) / tileWidth + centerX;
    const double tileY = (y - mapImage->getHeight() * 0.5) / tileHeight + centerY;
    std::tie(longitude, latitude) = tileSource->xyToWorld(tileX, tileY, zoom);
}

void OverlayedMap::getCenterLocation(double& latitude, double& longitude) const {
    pixelToPosition(mapImage->getWidth() / 2, mapImage->getHeight() / 2, latitude, longitude);
}

bool OverlayedMap::isLocVisibleWithMargin(const xdata::Location& location, int margin) const {
    int x = 0;
    int y = 0;
    positionToPixel(location.latitude, location.longitude, x, y);
    return isVisibleWithMargin(x, y, margin);
}

// A margin widens the image on all four sides, so that a symbol whose centre is just outside still
// shows its edge. A point exactly margin pixels beyond the left or top edge is already out.
bool OverlayedMap::isVisibleWithMargin(int x, int y, int margin) const {
    return x > -margin && x < mapImage->getWidth() + margin && y > -margin && y < mapImage->getHeight() + margin;
}

// Tests for overlap instead of looking at corners, since a large area can cross the view with all
// its corners outside. It expects x1 <= x2 and y1 <= y2.
bool OverlayedMap::isAreaVisible(int x1, int y1, int x2, int y2) const {
    return x2 > 0 && y2 > 0 && x1 < mapImage->getWidth() && y1 < mapImage->getHeight();
}

float OverlayedMap::sinDegrees(int angleDegrees) {
    return sinCosTable[reduceAngle(angleDegrees)];
}

float OverlayedMap::cosDegrees(int angleDegrees) {
    return sinCosTable[FULL_TURN + reduceAngle(angleDegrees)];
}

// Angles run clockwise from the top and y grows downwards, hence the minus: 0 degrees gives (0,
// -radius) and 90 degrees gives (radius, 0). Any whole angle will do, negative ones and those
// beyond a full turn included, because the table lookup reduces it.
void OverlayedMap::fastPolarToCartesian(float radius, int angleDegrees, double& x, double& y) const {
    x = sinDegrees(angleDegrees) * radius;
    y = -cosDegrees(angleDegrees) * radius;
}

// The same convention, computed directly so that fractions of a degree count.
void OverlayedMap::polarToCartesian(float radius, float angleDegrees, double& x, double& y) {
    x = std::sin(toRadians(angleDegrees)) * radius;
    y = -std::cos(toRadians(angleDegrees)) * radius;
}

bool OverlayedMap::isCalibrated() const {
    return tileSource->supportsWorldCoords();
}

void OverlayedMap::beginCalibration() {
    enterCalibrationStep(AWAITING_POINT_1);
}

void OverlayedMap::setCalibrationPoint1(double latitude, double longitude) {
    const auto [centerX, centerY] = stitcher->getCenter();
    tileSource->attachCalibration1(centerX, centerY, latitude, longitude, getZoomLevel());
    enterCalibrationStep(AWAITING_POINT_2);
}

void OverlayedMap::setCalibrationPoint2(double latitude, double longitude) {
    const auto [centerX, centerY] = stitcher->getCenter();
    tileSource->attachCalibration2(centerX, centerY, latitude, longitude, getZoomLevel());
    enterCalibrationStep(NOT_CALIBRATING);
}

// Every change of step asks for a frame, as the mark in the middle of the view changes with it: 1
// after beginCalibration, 2 after the first point, 0 after the second.
void OverlayedMap::enterCalibrationStep(CalibrationStep step) {
    calibrationStep = step;
    updateImage();
}

// From the bottom layer to the top one.
void OverlayedMap::drawOverlays() {
    // An image without extent has no corner pixels to convert: width - 1 would be -1.
    if (mapImage->getWidth() == 0 || mapImage->getHeight() == 0) {
        return;
    }
    // These layers need geographic positions. The calibration mark stays outside the condition,
    // because it is wanted just when the source has none yet.
    if (isCalibrated()) {
        drawDataOverlays();
        drawOtherAircraftOverlay();
        drawAircraftOverlay();
    }
    drawCalibrationOverlay();
}

// With all of these off, the data pass is skipped as a whole. That leaves out the scale bar too
// and keeps the map width and the aerodrome count of the pass before.
bool OverlayedMap::anyNavigationSwitch() const {
    const OverlayConfig& c = *overlayConfig;
    return c.airports || c.airstrips || c.heliports_seaports || c.VORs || c.NDBs || c.ILSs || c.waypoints || c.POIs ||
           c.VRPs || c.markers;
}

void OverlayedMap::drawDataOverlays() {
    if (!navWorld || !anyNavigationSwitch()) {
        return;
    }
    const int width = mapImage->getWidth();
    const int height = mapImage->getHeight();
    xdata::Location upLeft;
    xdata::Location downRight;
    pixelToPosition(0, 0, upLeft.latitude, upLeft.longitude);
    pixelToPosition(width - 1, height - 1, downRight.latitude, downRight.longitude);
    if (!upLeft.isValid() || !downRight.isValid()) {
        return;
    }

    // A source may give the east edge of a view across the antimeridian as a longitude below the
    // west edge's, or one above 180. Either way the view is drawn as its two sides.
    double west = upLeft.longitude;
    double east = downRight.longitude;
    // A view from 170 to -170 becomes 170 to 190, which is 20 degrees wide.
    if (east < west) {
        east += FULL_TURN;
    }
    if (east - west > MAX_VIEW_LONGITUDES) {
        return;
    }
    // Taken before the loop below shifts the range, because the wrap has to match the longitudes
    // that the tile source itself uses. For a source that counts the view from -190 to -170 this
    // is -180, although the range becomes 170 to 190 for the search.
    const double sourceCenter = (west + east) / 2;
    while (west < -MAX_VIEW_LONGITUDES) {
        west += FULL_TURN;
        east += FULL_TURN;
    }
    const bool acrossAntimeridian = east > MAX_VIEW_LONGITUDES;
    // Resets the wrap on every way out of the pass, a thrown exception included, so that later
    // conversions take longitudes as given.
    struct WrapGuard {
        double& center;
        ~WrapGuard() { center = std::nan(""); }
    } guard{wrapCenterLongitude};
    if (acrossAntimeridian) {
        wrapCenterLongitude = sourceCenter;
    }

    // The scale is averaged along the diagonal from corner to corner, so one value serves both
    // directions.
    const double diagonal = std::hypot(static_cast<double>(width), static_cast<double>(height));
    const double nmPerPixel = upLeft.distanceTo(downRight) / diagonal / METRES_PER_NM;
    // Must be set before the nodes are visited: localizers read it through getMapWidthNM to size
    // their tails while they are being created. At 0.05 nm per pixel an image of 1000 pixels is 50
    // nm wide.
    mapWidthNM = width * nmPerPixel;

    std::pair<int, int> points[3]; // click, aircraft, centre
    // Converted after the wrap has been set, so that the clicked point and the nodes are measured
    // in the same pixels.
    positionToPixel(hotspotLat, hotspotLon, points[0].first, points[0].second);
    points[2] = {width / 2, height / 2};
    // Without an aircraft its point falls back to the centre. Both then find the same node, and
    // showHotspotDetailedText labels it once.
    points[1] = points[2];
    if (!planeLocations.empty()) {
        positionToPixel(planeLocations.front().latitude, planeLocations.front().longitude, points[1].first,
                        points[1].second);
    }
    Hotspots hotspots;
    // The entries follow the order of points and minimum; the three arrays share one index.
    std::shared_ptr<OverlayedNode>* nearest[3] = {&hotspots.click, &hotspots.plane, &hotspots.center};
    int minimum[3] = {INT_MAX, INT_MAX, INT_MAX};

    std::vector<std::shared_ptr<OverlayedNode>> airports;
    std::vector<std::shared_ptr<OverlayedNode>> fixes;
    // Throws std::bad_weak_ptr if the map is not owned by a shared pointer.
    const std::shared_ptr<IOverlayHelper> self = shared_from_this();
    const auto visit = [&](const xdata::NavNode& navNode) {
        std::shared_ptr<OverlayedNode> node = OverlayedNode::getInstanceIfVisible(self, navNode);
        if (!node) {
            return;
        }
        for (int i = 0; i < 3; i++) {
            const int distance = node->getDistanceFromHotspot(points[i].first, points[i].second);
            // On equal distances the node visited first stays.
            if (distance < minimum[i]) {
                minimum[i] = distance;
                *nearest[i] = node;
            }
        }
        (dynamic_cast<const xdata::Airport*>(&navNode) ? airports : fixes).push_back(std::move(node));
    };
    // The node search takes longitudes up to 180, so a view from 170 to 190 is searched as 170 to
    // 180 and then as -180 to -170. Both parts feed the same lists and the same nearest nodes.
    const double westSideEnd = std::min(east, MAX_VIEW_LONGITUDES);
    navWorld->visitNodes({upLeft.latitude, west}, {downRight.latitude, westSideEnd}, visit);
    if (acrossAntimeridian) {
        navWorld->visitNodes({upLeft.latitude, -MAX_VIEW_LONGITUDES}, {downRight.latitude, east - FULL_TURN}, visit);
    }
    // Set before the drawing below, so that a node which asks for the count while it is drawn gets
    // that of this pass.
    numAerodromesVisible = static_cast<int>(airports.size());
    LOG_INFO(false, "%d aerodromes, %d fixes visible", numAerodromesVisible, static_cast<int>(fixes.size()));

    // Airport symbols cover those of fixes.
    for (const auto* list : {&fixes, &airports}) {
        for (const auto& node : *list) {
            node->drawGraphics();
        }
    }
    // Up to 39 nodes get detailed labels, 40 to 199 plain ones, and from 200 on just the hotspots
    // are labelled.
    const size_t total = airports.size() + fixes.size();
    if (total < MAX_LABELLED_NODES) {
        const bool detailed = total < MAX_DETAILED_NODES;
        for (const auto* list : {&fixes, &airports}) {
            for (const auto& node : *list) {
                // Hotspots are left to showHotspotDetailedText, which would otherwise write over a
                // label already there.
                if (!isHotspot(hotspots, *node)) {
                    node->drawText(detailed);
                }
            }
        }
    }
    showHotspotDetailedText(hotspots);
    LOG_INFO(false, "zoom = %2d, deltaLon = %7.3f, %5.4f nm/pix, mapWidth = %6.1f nm", getZoomLevel(),
             downRight.longitude - upLeft.longitude, nmPerPixel, mapWidthNM);
    drawScale(nmPerPixel);
}

// By identifier: a node that only shares the identifier of a hotspot counts as one.
bool OverlayedMap::isHotspot(const Hotspots& hotspots, const OverlayedNode& node) {
    const std::string id = node.getID();
    for (const auto* hotspot : {&hotspots.click, &hotspots.plane, &hotspots.center}) {
        if (*hotspot && (*hotspot)->getID() == id) {
            return true;
        }
    }
    return false;
}

// On top of every ordinary label, and whatever the number of nodes; each identifier once.
void OverlayedMap::showHotspotDetailedText(const Hotspots& hotspots) {
    const auto idOf = [](const std::shared_ptr<OverlayedNode>& node) { return node ? node->getID() : std::string(); };
    const std::string clickID = idOf(hotspots.click);
    const std::string centerID = idOf(hotspots.center);
    if (hotspots.click) {
        hotspots.click->drawText(true);
    }
    if (hotspots.center && (!hotspots.click || centerID != clickID)) {
        hotspots.center->drawText(true);
    }
    // The aircraft's node comes last and is left out when it shares its identifier with one of the
    // other two, or when the user's aircraft is switched off.
    if (hotspots.plane && overlayConfig->my_aircraft) {
        const std::string planeID = hotspots.plane->getID();
        if ((!hotspots.click || planeID != clickID) && (!hotspots.center || planeID != centerID)) {
            hotspots.plane->drawText(true);
        }
    }
}

OverlayedMap::ScaleBar OverlayedMap::getScaleBar(double nmPerPixel) {
    double perPixel = nmPerPixel;
    const char* unit = "nm";
    // From 0.005 nm per pixel on, the 300 pixels span at least 1.5 nm, so a bar in nautical miles
    // shows 1 nm or more and its label is a whole number. Finer views change to feet.
    if (perPixel < 0.005) {
        unit = "ft";
        perPixel *= FEET_PER_NM;
    }
    const double maxRange = SCALE_PIXELS * perPixel;
    // The largest power of ten that fits; the next line takes five or two of these steps when they
    // fit too. At 0.004 nm per pixel there are 24.304 ft per pixel and 7291 ft in 300 pixels, so
    // the step is 1000 and the bar shows 5000 ft in 205 pixels.
    const double step = std::pow(10, std::floor(std::log10(maxRange)));
    const double show = maxRange > 5 * step ? 5 * step : 2 * step < maxRange ? 2 * step : step;
    LOG_INFO(false, "%f%s/pixel, maxRange = %f%s, step = %f%s, show = %f%s", perPixel, unit, maxRange, unit, step,
             unit, show, unit);
    // Also nothing for a view whose corners are the same point.
    ScaleBar bar;
    // Written as a negation so that NaN is rejected along with zero. The caller takes the length
    // of 0 as nothing to draw.
    if (!(perPixel > 0) || !std::isfinite(show)) {
        return bar;
    }
    bar.length = truncatePixel(show / perPixel);
    // One, two or five steps.
    const long steps = std::lround(show / step);
    for (long i = 0; i <= steps; i++) {
        // Each tick is computed from the start of the bar, so truncation does not add up and the
        // last tick falls on the bar's end.
        bar.ticks.push_back(truncatePixel(i * step / perPixel));
    }
    bar.label = std::to_string(static_cast<long long>(show)) + unit;
    return bar;
}

void OverlayedMap::drawScale(double nmPerPixel) {
    const ScaleBar bar = getScaleBar(nmPerPixel);
    if (bar.length == 0) {
        return;
    }
    mapImage->drawLine(SCALE_LEFT, SCALE_TOP, bar.length + SCALE_LEFT, SCALE_TOP, SCALE_COLOR);
    for (const int tick : bar.ticks) {
        mapImage->drawLine(tick + SCALE_LEFT, SCALE_TOP, tick + SCALE_LEFT, SCALE_TOP + SCALE_TICK, SCALE_COLOR);
    }
    labelCache.drawText(*mapImage, bar.label, SCALE_LABEL_SIZE, bar.length + SCALE_LEFT + 2, SCALE_TOP, SCALE_COLOR,
                        LABEL_BACKGROUND, img::ALIGN_LEFT);
}

void OverlayedMap::drawAircraftOverlay() {
    if (!overlayConfig->my_aircraft || planeLocations.empty()) {
        return;
    }
    const orvix::Location& own = planeLocations.front();
    int x = 0;
    int y = 0;
    positionToPixel(own.latitude, own.longitude, x, y);
    // The position is the middle of the icon, while blendImage is given the top-left corner.
    mapImage->blendImage(planeIcon, x - planeIcon.getWidth() / 2, y - planeIcon.getHeight() / 2, own.heading);
}

void OverlayedMap::drawOtherAircraftOverlay() {
    if (!overlayConfig->other_aircraft) {
        return;
    }
    // Starts behind the user's own aircraft. With an empty list the body does not run, so front()
    // is not called on it.
    for (size_t i = 1; i < planeLocations.size(); i++) {
        drawOtherAircraft(planeLocations[i], planeLocations.front().elevation);
    }
}

void OverlayedMap::drawOtherAircraft(const orvix::Location& aircraft, double ownElevation) {
    const bool above = aircraft.elevation > ownElevation + SAME_LEVEL_METRES;
    const bool below = aircraft.elevation < ownElevation - SAME_LEVEL_METRES;
    const uint32_t color = above ? colorAbove : below ? colorBelow : colorSame;

    int x = 0;
    int y = 0;
    positionToPixel(aircraft.latitude, aircraft.longitude, x, y);
    // Two rings of neighbouring radii make a thicker line.
    mapImage->drawCircle(x, y, TRAFFIC_RING_RADIUS, color);
    mapImage->drawCircle(x, y, TRAFFIC_RING_RADIUS + 1, color);
    drawHeadingMark(x, y, truncatePixel(aircraft.heading), color);

    // Traffic at the same level gets no label. Otherwise the side of the ring on which the label
    // stands repeats what the colour says.
    if (above || below) {
        const int labelY = y + (above ? LEVEL_LABEL_ABOVE : LEVEL_LABEL_BELOW);
        mapImage->drawText(flightLevelLabel(aircraft.elevation), LEVEL_LABEL_SIZE, x, labelY, color, LABEL_BACKGROUND,
                           img::ALIGN_CENTER);
    }
}

// A narrow chevron that points along the heading.
void OverlayedMap::drawHeadingMark(int x, int y, int heading, uint32_t color) {
    constexpr float TIP_DISTANCE = 12;
    constexpr float BASE_DISTANCE = 3;
    constexpr float HALF_WIDTH = 2;

    double tipX, tipY, baseX, baseY, sideX, sideY;
    // With heading 0 the tip lies at (0, -12) and the lines start at (2, -3) and (-2, -3), outside
    // the middle of the ring. The side vector is the heading turned by 90 degrees.
    fastPolarToCartesian(TIP_DISTANCE, heading, tipX, tipY);
    fastPolarToCartesian(BASE_DISTANCE, heading, baseX, baseY);
    fastPolarToCartesian(HALF_WIDTH, heading + 90, sideX, sideY);
    mapImage->drawLineAA(x + baseX + sideX, y + baseY + sideY, x + tipX, y + tipY, color);
    mapImage->drawLineAA(x + baseX - sideX, y + baseY - sideY, x + tipX, y + tipY, color);
}

void OverlayedMap::drawCalibrationOverlay() {
    constexpr int BOX_REACH = 10;
    constexpr int CROSS_REACH = 5;

    if (calibrationStep == NOT_CALIBRATING) {
        return;
    }
    const uint32_t color = calibrationStep == AWAITING_POINT_1 ? POINT_1_COLOR : POINT_2_COLOR;
    // The mark stands in the middle of the image because setCalibrationPoint1 and
    // setCalibrationPoint2 take the stitcher's centre as the reference point.
    const int x = mapImage->getWidth() / 2;
    const int y = mapImage->getHeight() / 2;
    mapImage->drawRectangle(x - BOX_REACH, y - BOX_REACH, x + BOX_REACH, y + BOX_REACH, color);
    mapImage->drawLine(x - CROSS_REACH, y, x + CROSS_REACH, y, color);
    mapImage->drawLine(x, y - CROSS_REACH, x, y + CROSS_REACH, color);
}

// The attribution goes on after the rotation, so that it stays upright.
void OverlayedMap::finishFrame() {
    copyrightStamp.applyStamp(*stitcher->getTargetImage(), 0);
    // Called last, so that the client finds a frame with its attribution already on it.
    if (redrawCallback) {
        redrawCallback();
    }
}

} // namespace maps

#include "maps/OverlayedMap.h"

#include "platform/Logger.h"
#include "platform/Platform.h"

#include <algorithm>
#include <array>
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

double toRadians(double degrees) {
    return degrees * M_PI / 180;
}

// The sines of the whole degrees, followed by their cosines.
const auto sinCosTable = [] {
    std::array<float, 2 * FULL_TURN> table{};
    for (int degrees = 0; degrees < FULL_TURN; degrees++) {
        table[degrees] = static_cast<float>(std::sin(toRadians(degrees)));
        table[FULL_TURN + degrees] = static_cast<float>(std::cos(toRadians(degrees)));
    }
    return table;
}();

int reduceAngle(int degrees) {
    return (degrees % FULL_TURN + FULL_TURN) % FULL_TURN;
}

// Saturates: a pole or a far-away aircraft on a zoomed-in chart lies beyond any int. NaN becomes the lower limit.
int truncate(double value) {
    constexpr double limit = IOverlayHelper::PIXEL_LIMIT;
    return static_cast<int>(std::fmin(std::fmax(value, -limit), limit));
}

bool hasMoved(const orvix::Location& before, const orvix::Location& now) {
    return std::abs(now.latitude - before.latitude) > MIN_MOVE ||
           std::abs(now.longitude - before.longitude) > MIN_MOVE || std::abs(now.heading - before.heading) > MIN_TURN;
}

// The nearest hundred feet in three digits; below sea level it stays at 000.
std::string flightLevelLabel(double elevation) {
    const int level = std::max(truncate(elevation * FEET_PER_METRE + 50) / 100, 0);
    return platform::formatString("%03d", level % 1000);
}

} // namespace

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

OverlayedMap::~OverlayedMap() {
    stitcher->setPreRotateCallback(nullptr);
    stitcher->setRedrawCallback(nullptr);
}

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
    const bool changed = locations.size() > planeLocations.size() ||
                         !std::equal(locations.begin(), locations.end(), planeLocations.begin(), std::not_fn(hasMoved));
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
    const auto [tileX, tileY] = tileSource->worldToXY(longitude, latitude, zoom);
    if (tileSource->isTileValid(stitcher->getCurrentPage(), truncate(tileX), truncate(tileY), zoom)) {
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
    const auto [tileWidth, tileHeight] = tileSource->getTileDimensions(zoom);
    const auto [centerX, centerY] = stitcher->getCenter();
    const auto [tileX, tileY] = tileSource->worldToXY(longitude, latitude, zoom);
    x = truncate((tileX - centerX) * tileWidth + mapImage->getWidth() / 2);
    y = truncate((tileY - centerY) * tileHeight + mapImage->getHeight() / 2);
}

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

bool OverlayedMap::isVisibleWithMargin(int x, int y, int margin) const {
    return x > -margin && x < mapImage->getWidth() + margin && y > -margin && y < mapImage->getHeight() + margin;
}

bool OverlayedMap::isAreaVisible(int x1, int y1, int x2, int y2) const {
    return x2 > 0 && y2 > 0 && x1 < mapImage->getWidth() && y1 < mapImage->getHeight();
}

float OverlayedMap::sinDegrees(int angleDegrees) {
    return sinCosTable[reduceAngle(angleDegrees)];
}

float OverlayedMap::cosDegrees(int angleDegrees) {
    return sinCosTable[FULL_TURN + reduceAngle(angleDegrees)];
}

void OverlayedMap::fastPolarToCartesian(float radius, int angleDegrees, double& x, double& y) const {
    x = sinDegrees(angleDegrees) * radius;
    y = -cosDegrees(angleDegrees) * radius;
}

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

void OverlayedMap::enterCalibrationStep(CalibrationStep step) {
    calibrationStep = step;
    updateImage();
}

// From the bottom layer to the top one.
void OverlayedMap::drawOverlays() {
    if (mapImage->getWidth() == 0 || mapImage->getHeight() == 0) {
        return;
    }
    if (isCalibrated()) {
        drawOtherAircraftOverlay();
        drawAircraftOverlay();
    }
    drawCalibrationOverlay();
}

void OverlayedMap::drawAircraftOverlay() {
    if (!overlayConfig->my_aircraft || planeLocations.empty()) {
        return;
    }
    const orvix::Location& own = planeLocations.front();
    int x = 0;
    int y = 0;
    positionToPixel(own.latitude, own.longitude, x, y);
    mapImage->blendImage(planeIcon, x - planeIcon.getWidth() / 2, y - planeIcon.getHeight() / 2, own.heading);
}

void OverlayedMap::drawOtherAircraftOverlay() {
    if (!overlayConfig->other_aircraft) {
        return;
    }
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
    mapImage->drawCircle(x, y, TRAFFIC_RING_RADIUS, color);
    mapImage->drawCircle(x, y, TRAFFIC_RING_RADIUS + 1, color);
    drawHeadingMark(x, y, truncate(aircraft.heading), color);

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
    const int x = mapImage->getWidth() / 2;
    const int y = mapImage->getHeight() / 2;
    mapImage->drawRectangle(x - BOX_REACH, y - BOX_REACH, x + BOX_REACH, y + BOX_REACH, color);
    mapImage->drawLine(x - CROSS_REACH, y, x + CROSS_REACH, y, color);
    mapImage->drawLine(x, y - CROSS_REACH, x, y + CROSS_REACH, color);
}

// The attribution goes on after the rotation, so that it stays upright.
void OverlayedMap::finishFrame() {
    copyrightStamp.applyStamp(*stitcher->getTargetImage(), 0);
    if (redrawCallback) {
        redrawCallback();
    }
}

} // namespace maps

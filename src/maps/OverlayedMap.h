// Makes a map of a stitched view: draws aircraft, calibration marks and the source's attribution
// over the tiles, and converts between geographic positions and pixels. GUI thread only.
#pragma once

#include "libimg/LabelCache.h"
#include "libimg/Stitcher.h"
#include "libimg/TTFStamper.h"
#include "maps/IOverlayHelper.h"
#include "platform/Location.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace xdata {
class World;
}

namespace maps {

class OverlayedNode;

class OverlayedMap : public IOverlayHelper, public std::enable_shared_from_this<OverlayedMap> {
public:
    // Takes over both callbacks of the stitcher for its lifetime. The configuration's switches are
    // read at every redraw, its colours only here.
    OverlayedMap(std::shared_ptr<img::Stitcher> view, std::shared_ptr<OverlayConfig> config);
    ~OverlayedMap() override;

    // The directory ends in "/". Without its icon the user's aircraft is not drawn.
    void loadOverlayIcons(const std::string& directory);
    void setRedrawCallback(std::function<void()> callback);
    void setNavWorld(std::shared_ptr<xdata::World> world);

    // Index 0 is the user's aircraft. Redraws only when an aircraft has appeared, moved or turned.
    void setPlaneLocations(const std::vector<orvix::Location>& locations);

    // Positions outside the source's picture are ignored.
    void centerOnWorldPos(double latitude, double longitude);
    void centerOnPlane();
    void zoomIn();
    void zoomOut();
    // The click point is in view pixels; a negative one keeps the point recorded last.
    void pan(int dx, int dy, int clickX = -1, int clickY = -1);
    void updateImage();
    void doWork();

    void pixelToPosition(int x, int y, double& latitude, double& longitude) const;
    void getCenterLocation(double& latitude, double& longitude) const;
    xdata::Location getClickLocation() const { return {hotspotLat, hotspotLon}; }

    // Each reference point is the centre of the view. When the source refuses one, its exception
    // passes and the step stays.
    bool isCalibrated() const;
    void beginCalibration();
    void setCalibrationPoint1(double latitude, double longitude);
    void setCalibrationPoint2(double latitude, double longitude);
    // The number of the reference point awaited, or 0.
    int getCalibrationStep() const { return calibrationStep; }

    // The scale bar of a view: its length in pixels, the x of its ticks from the bar's start, and
    // its label. Without a length for a view without extent.
    struct ScaleBar {
        int length = 0;
        std::vector<int> ticks;
        std::string label;
    };
    static ScaleBar getScaleBar(double nmPerPixel);

    static float sinDegrees(int angleDegrees);
    static float cosDegrees(int angleDegrees);
    static void polarToCartesian(float radius, float angleDegrees, double& x, double& y);

    std::shared_ptr<img::Image> getMapImage() override { return mapImage; }
    void positionToPixel(double latitude, double longitude, int& x, int& y) const override;
    void positionToPixel(double latitude, double longitude, int& x, int& y, int zoom) const override;
    double getMapWidthNM() const override { return mapWidthNM; }
    int getNumAerodromesVisible() const override { return numAerodromesVisible; }
    OverlayConfig& getOverlayConfig() const override { return *overlayConfig; }
    bool isLocVisibleWithMargin(const xdata::Location& location, int margin) const override;
    bool isVisibleWithMargin(int x, int y, int margin) const override;
    bool isAreaVisible(int x1, int y1, int x2, int y2) const override;
    void fastPolarToCartesian(float radius, int angleDegrees, double& x, double& y) const override;
    int getZoomLevel() const override;
    int getMaxZoomLevel() const override;
    img::LabelCache& getLabelCache() override { return labelCache; }

private:
    // The nodes nearest the clicked point, the aircraft and the centre. They hold the map, so
    // they live only for the pass that found them.
    struct Hotspots {
        std::shared_ptr<OverlayedNode> click;
        std::shared_ptr<OverlayedNode> plane;
        std::shared_ptr<OverlayedNode> center;
    };

    enum CalibrationStep { NOT_CALIBRATING = 0, AWAITING_POINT_1 = 1, AWAITING_POINT_2 = 2 };

    void enterCalibrationStep(CalibrationStep step);

    void drawOverlays();
    void drawDataOverlays();
    bool anyNavigationSwitch() const;
    static bool isHotspot(const Hotspots& hotspots, const OverlayedNode& node);
    void showHotspotDetailedText(const Hotspots& hotspots);
    void drawScale(double nmPerPixel);
    void drawAircraftOverlay();
    void drawOtherAircraftOverlay();
    void drawOtherAircraft(const orvix::Location& aircraft, double ownElevation);
    void drawHeadingMark(int x, int y, int heading, uint32_t color);
    void drawCalibrationOverlay();
    void finishFrame();

    const std::shared_ptr<img::Stitcher> stitcher;
    const std::shared_ptr<img::Image> mapImage;
    const std::shared_ptr<img::TileSource> tileSource;
    const std::shared_ptr<OverlayConfig> overlayConfig;
    std::function<void()> redrawCallback;
    img::TTFStamper copyrightStamp;
    CalibrationStep calibrationStep = NOT_CALIBRATING;

    std::vector<orvix::Location> planeLocations;
    img::Image planeIcon;
    const uint32_t colorBelow;
    const uint32_t colorSame;
    const uint32_t colorAbove;

    std::shared_ptr<xdata::World> navWorld;
    double mapWidthNM = 0;
    int numAerodromesVisible = 0;
    double hotspotLat = 0;
    double hotspotLon = 0;
    img::LabelCache labelCache;
    // While a view across the antimeridian is drawn: the longitude of its middle as the source
    // counts it, around which every position is taken. NaN otherwise.
    double wrapCenterLongitude = std::nan("");
};

} // namespace maps

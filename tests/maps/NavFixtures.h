// Small navigation worlds for the overlay tests, and a map with a plain linear projection whose
// width and airport count a test sets itself.
#pragma once

#include "libxdata/world/Airport.h"
#include "libxdata/world/Fix.h"
#include "libxdata/world/Runway.h"
#include "libxdata/world/UserFix.h"
#include "maps/IOverlayHelper.h"

#include <memory>
#include <string>

namespace test {

std::shared_ptr<xdata::Fix> fixAt(const std::string& id, double latitude, double longitude);
void addNDB(xdata::Fix& fix);                     // 375 kHz
void addVOR(xdata::Fix& fix, double bearing = 0); // 113.10 MHz
void addDME(xdata::Fix& fix);                     // 113.10 MHz
// 110.50 MHz, range 18 nm.
void addILS(xdata::Fix& fix, double trueCourse, double magneticCourse, bool localizerOnly = false);
void addUserFix(xdata::Fix& fix, xdata::UserFix::Type type, const std::string& name);

std::shared_ptr<xdata::Airport> airportAt(const std::string& id, double latitude, double longitude);
// Both ends of one runway; returns the first.
std::shared_ptr<xdata::Runway> addRunway(xdata::Airport& airport, const xdata::Location& from,
                                         const xdata::Location& to, xdata::Runway::SurfaceType surface,
                                         float lengthMetres = 3000, float widthMetres = 45);
void addHelipad(xdata::Airport& airport, const xdata::Location& location);
void addTower(xdata::Airport& airport);

// Pixel (0, 0) lies at ORIGIN_LAT, ORIGIN_LON and each pixel is a thousandth of a degree, both
// ways; each zoom level above 0 doubles that.
class LinearMap : public maps::IOverlayHelper {
public:
    static constexpr double ORIGIN_LAT = 50;
    static constexpr double ORIGIN_LON = 10;
    static constexpr double PIXELS_PER_DEGREE = 1000;
    static constexpr uint32_t GROUND = 0xFFC0D0B0;

    explicit LinearMap(int side = 400);

    // The position of a pixel at zoom 0.
    static xdata::Location at(double x, double y);

    std::shared_ptr<img::Image> getMapImage() override { return image; }
    void positionToPixel(double latitude, double longitude, int& x, int& y) const override;
    void positionToPixel(double latitude, double longitude, int& x, int& y, int zoom) const override;
    double getMapWidthNM() const override { return widthNM; }
    int getNumAerodromesVisible() const override { return aerodromes; }
    maps::OverlayConfig& getOverlayConfig() const override { return config; }
    bool isLocVisibleWithMargin(const xdata::Location& location, int margin) const override;
    bool isVisibleWithMargin(int x, int y, int margin) const override;
    bool isAreaVisible(int x1, int y1, int x2, int y2) const override;
    void fastPolarToCartesian(float radius, int angleDegrees, double& x, double& y) const override;
    int getZoomLevel() const override { return 0; }
    int getMaxZoomLevel() const override { return 2; }
    img::LabelCache& getLabelCache() override { return labels; }

    // Every switch on at first.
    mutable maps::OverlayConfig config;
    double widthNM = 20;
    int aerodromes = 1;
    std::shared_ptr<img::Image> image;
    img::LabelCache labels;
};

void switchAll(maps::OverlayConfig& config, bool on);

} // namespace test

/*
 * Builds airports, fixes and their radio aids from a few arguments, and implements the map that
 * overlays are drawn on. A test creates a fix or an airport and passes it to the add functions,
 * which attach one more part to it. LinearMap converts between positions and pixels by plain
 * scaling, so expected pixels can be worked out by hand. Its visibility checks measure against the
 * size of its image.
 */
#include "NavFixtures.h"

#include "libxdata/world/Heliport.h"
#include "maps/OverlayedMap.h"

#include <cmath>

namespace test {

using xdata::Frequency;

std::shared_ptr<xdata::Fix> fixAt(const std::string& id, double latitude, double longitude) {
    // Made on the first call and shared by the fixes of all later ones.
    static const auto region = std::make_shared<xdata::Region>("ED");
    return std::make_shared<xdata::Fix>(region, id, xdata::Location(latitude, longitude));
}

void addNDB(xdata::Fix& fix) {
    fix.attachNDB(std::make_shared<xdata::NDB>(Frequency(375, 0, Frequency::Unit::KHZ, "NDB"), 25));
}

void addVOR(xdata::Fix& fix, double bearing) {
    // The second number says how many digits of the first are decimals: 11310 with 2 is 113.10
    // MHz.
    auto vor = std::make_shared<xdata::VOR>(Frequency(11310, 2, Frequency::Unit::MHZ, "VOR"), 130);
    vor->setBearing(bearing);
    fix.attachVOR(std::move(vor));
}

void addDME(xdata::Fix& fix) {
    // The same frequency as addVOR() gives, so a fix can carry both as one station.
    fix.attachDME(std::make_shared<xdata::DME>(Frequency(11310, 2, Frequency::Unit::MHZ, "DME"), 130));
}

void addILS(xdata::Fix& fix, double trueCourse, double magneticCourse, bool localizerOnly) {
    auto ils = std::make_shared<xdata::ILSLocalizer>(Frequency(11050, 2, Frequency::Unit::MHZ, "ILS-cat-I"), 18);
    // True and magnetic course are set separately, so a test can make them differ.
    ils->setRunwayHeading(trueCourse);
    ils->setRunwayHeadingMagnetic(magneticCourse);
    ils->setLocalizerOnly(localizerOnly);
    fix.attachILSLocalizer(std::move(ils));
}

void addUserFix(xdata::Fix& fix, xdata::UserFix::Type type, const std::string& name) {
    auto user = std::make_shared<xdata::UserFix>();
    user->setType(type);
    user->setName(name);
    fix.attachUserFix(std::move(user));
}

std::shared_ptr<xdata::Airport> airportAt(const std::string& id, double latitude, double longitude) {
    auto airport = std::make_shared<xdata::Airport>(id);
    airport->setLocation({latitude, longitude});
    return airport;
}

std::shared_ptr<xdata::Runway> addRunway(xdata::Airport& airport, const xdata::Location& from,
                                         const xdata::Location& to, xdata::Runway::SurfaceType surface,
                                         float lengthMetres, float widthMetres) {
    // Two ends make a runway, so the first is named 1A and 1B, and with two ends present the next
    // becomes 2 / 2 + 1 = 2. The name has to be made before the new ends are added.
    const std::string name = std::to_string(airport.countRunwayEnds() / 2 + 1);
    std::shared_ptr<xdata::Runway> ends[2];
    for (int i = 0; i < 2; i++) {
        ends[i] = std::make_shared<xdata::Runway>(name + (i == 0 ? "A" : "B"));
        ends[i]->setLocation(i == 0 ? from : to);
        ends[i]->setSurfaceType(surface);
        ends[i]->setLength(lengthMetres);
        ends[i]->setWidth(widthMetres);
        airport.addRunway(ends[i]);
    }
    // Adding the ends one by one does not say that they belong together; this call pairs them.
    airport.addRunwayEnds(ends[0], ends[1]);
    return ends[0];
}

void addHelipad(xdata::Airport& airport, const xdata::Location& location) {
    // Named by latitude alone, so pads that must be told apart need different latitudes.
    auto pad = std::make_shared<xdata::Heliport>("H" + std::to_string(location.latitude));
    pad->setLocation(location);
    airport.addHeliport(pad);
}

void addTower(xdata::Airport& airport) {
    airport.addATCFrequency(xdata::Airport::ATCFrequency::TWR, Frequency(11830, 2, Frequency::Unit::MHZ, "TWR"));
}

void switchAll(maps::OverlayConfig& config, bool on) {
    // A new switch in the configuration must be listed here too, or it keeps its old value when
    // the others change.
    for (bool* flag : {&config.airports, &config.airstrips, &config.heliports_seaports, &config.VORs, &config.NDBs,
                       &config.ILSs, &config.waypoints, &config.POIs, &config.VRPs, &config.markers}) {
        *flag = on;
    }
}

LinearMap::LinearMap(int side) : image(std::make_shared<img::Image>(side, side, GROUND)) {
    switchAll(config, true);
}

xdata::Location LinearMap::at(double x, double y) {
    // Rows count downwards while latitude grows northwards, hence the minus: pixel (200, 100) is
    // 49.9, 10.2.
    return {ORIGIN_LAT - y / PIXELS_PER_DEGREE, ORIGIN_LON + x / PIXELS_PER_DEGREE};
}

void LinearMap::positionToPixel(double latitude, double longitude, int& x, int& y) const {
    positionToPixel(latitude, longitude, x, y, 0);
}

void LinearMap::positionToPixel(double latitude, double longitude, int& x, int& y, int zoom) const {
    // Each zoom level doubles the scale, so 49.9, 10.2 is pixel (200, 100) at zoom 0 and (400,
    // 200) at zoom 1.
    const double scale = PIXELS_PER_DEGREE * (1 << zoom);
    // Rounded, not cut off: 10.2 - 10 falls just short of 0.2 in floating point, and cutting would
    // give 199 instead of 200.
    x = static_cast<int>(std::lround((longitude - ORIGIN_LON) * scale));
    y = static_cast<int>(std::lround((ORIGIN_LAT - latitude) * scale));
}

bool LinearMap::isLocVisibleWithMargin(const xdata::Location& location, int margin) const {
    int x, y;
    positionToPixel(location.latitude, location.longitude, x, y);
    return isVisibleWithMargin(x, y, margin);
}

bool LinearMap::isVisibleWithMargin(int x, int y, int margin) const {
    // The limits themselves are outside: with a margin of 10 on 400 pixels, x passes from -9 to
    // 409.
    return x > -margin && x < image->getWidth() + margin && y > -margin && y < image->getHeight() + margin;
}

bool LinearMap::isAreaVisible(int x1, int y1, int x2, int y2) const {
    // True for any overlap with the image, provided (x1, y1) is the upper left corner; an area
    // that just touches the edge does not count.
    return x2 > 0 && y2 > 0 && x1 < image->getWidth() && y1 < image->getHeight();
}

void LinearMap::fastPolarToCartesian(float radius, int angleDegrees, double& x, double& y) const {
    // Computed directly without a table, so that results equal those of polarToCartesian().
    maps::OverlayedMap::polarToCartesian(radius, static_cast<float>(angleDegrees), x, y);
}

} // namespace test

/*
 * Fits one straight line per axis through two reference points and converts positions both ways
 * with them. Point 1 has to be set first, since setting point 2 compares against it and starts the
 * fit; reading a file sets both and then fits. A fit either replaces both axes or leaves them as
 * they were.
 */
#include "maps/Calibration.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace maps {

namespace {

constexpr const char* ROOT_KEY = "calibration";
constexpr int JSON_INDENT = 2;

// The Mercator ordinate, scaled like degrees of longitude.
double mercator(double latitude) {
    // Half this logarithm is the inverse hyperbolic tangent of the sine. Latitude 0 gives 0 and 60
    // gives about 75.46, while a pole gives an infinity, which calculateCalibration turns down.
    const double sine = std::sin(latitude * M_PI / 180);
    return std::log((1 + sine) / (1 - sine)) * 0.5 * 180 / M_PI;
}

double invMercator(double ordinate) {
    return std::atan(std::sinh(ordinate * M_PI / 180)) * 180 / M_PI;
}

} // namespace

void Calibration::setPoint1(double x, double y, double latitude, double longitude) {
    // Starts no fit: an earlier calibration stays in use until setPoint2 succeeds.
    point1 = {x, y, latitude, longitude};
}

bool Calibration::setPoint2(double x, double y, double latitude, double longitude) {
    if (latitude == point1.latitude && longitude == point1.longitude) {
        throw std::runtime_error("Must be two different points");
    }
    point2 = {x, y, latitude, longitude};
    return calculateCalibration();
}

std::pair<double, double> Calibration::worldToPixels(double longitude, double latitude) const {
    return {(longitude - lonAxis.offset) / lonAxis.scale, (mercator(latitude) - mercAxis.offset) / mercAxis.scale};
}

std::pair<double, double> Calibration::pixelsToWorld(double x, double y) const {
    return {x * lonAxis.scale + lonAxis.offset, invMercator(mercAxis.offset + y * mercAxis.scale)};
}

std::string Calibration::toString() const {
    nlohmann::json file;
    // Indexing the null document makes it an object with this member; the capture refers to that
    // member, so the writes land in the document itself.
    auto write = [&members = file[ROOT_KEY]](const Point& point, const std::string& number) {
        members["longitude" + number] = point.longitude;
        members["latitude" + number] = point.latitude;
        members["x" + number] = point.x;
        members["y" + number] = point.y;
    };
    write(point1, "1");
    write(point2, "2");
    return file.dump(JSON_INDENT);
}

void Calibration::fromString(const std::string& text) {
    // Not const: a missing member then reads as null and fails like any other that is not a number.
    auto file = nlohmann::json::parse(text);
    auto read = [&members = file[ROOT_KEY]](Point& point, const std::string& number) {
        members["longitude" + number].get_to(point.longitude);
        members["latitude" + number].get_to(point.latitude);
        members["x" + number].get_to(point.x);
        members["y" + number].get_to(point.y);
    };
    read(point1, "1");
    read(point2, "2");
    calculateCalibration();
}

Calibration::Axis Calibration::fitAxis(double position1, double value1, double position2, double value2) {
    // The caller rules out equal positions. Values 10 at 100 and 14 at 300 give the scale -4 /
    // -200 = 0.02 and, from the larger position, the offset 14 - 300 * 0.02 = 8.
    const double scale = (value1 - value2) / (position1 - position2);
    return {scale, position1 > position2 ? value1 - position1 * scale : value2 - position2 * scale};
}

bool Calibration::calculateCalibration() {
    // fitAxis divides by these differences, so two points on one vertical or horizontal line of
    // the chart do not suffice.
    if (point1.x == point2.x || point1.y == point2.y) {
        return false;
    }

    const Axis lon = fitAxis(point1.x, point1.longitude, point2.x, point2.longitude);
    const Axis merc = fitAxis(point1.y, mercator(point1.latitude), point2.y, mercator(point2.latitude));
    // The projection has no place for a pole. A scale that is not finite shows in the offset too.
    if (!std::isfinite(lon.offset) || !std::isfinite(merc.offset)) {
        return false;
    }

    lonAxis = lon;
    mercAxis = merc;
    calibrated = true;
    return true;
}

} // namespace maps

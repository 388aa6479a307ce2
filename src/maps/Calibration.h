// Ties a north-up chart to the world through two reference points: linear in longitude across the
// chart and in the Mercator ordinate down it. The owner chooses the units of x and y.
#pragma once

#include <string>
#include <utility>

namespace maps {

class Calibration {
public:
    void setPoint1(double x, double y, double latitude, double longitude);

    // Returns false, keeping any earlier calibration, when the two points do not determine one.
    // Throws std::runtime_error for the geographic position of point 1.
    bool setPoint2(double x, double y, double latitude, double longitude);

    bool hasCalibration() const { return calibrated; }

    // Meaningful only with a calibration. The results are (x, y) and (longitude, latitude).
    std::pair<double, double> worldToPixels(double longitude, double latitude) const;
    std::pair<double, double> pixelsToWorld(double x, double y) const;

    // The text of a calibration file. Reading a damaged one throws the JSON library's exceptions.
    std::string toString() const;
    void fromString(const std::string& text);

private:
    struct Point {
        double x = 0;
        double y = 0;
        double latitude = 0;
        double longitude = 0;
    };

    // value = position * scale + offset
    struct Axis {
        double scale = 0;
        double offset = 0;
    };

    static Axis fitAxis(double position1, double value1, double position2, double value2);
    bool calculateCalibration();

    Point point1;
    Point point2;
    Axis lonAxis;
    Axis mercAxis;
    bool calibrated = false;
};

} // namespace maps

/*
 * Converts between degrees and fractional tile coordinates, and rescales those coordinates between
 * zoom levels. The whole part of a coordinate is the tile index, the rest the position inside that
 * tile.
 */
#include "maps/WebMercator.h"

#include <cmath>

namespace maps::webmercator {

namespace {

double tilesPerSide(int zoom) {
    return std::pow(2, zoom);
}

} // namespace

img::TilePoint worldToXY(double longitude, double latitude, int zoom) {
    const double n = tilesPerSide(zoom);
    const double phi = latitude * M_PI / 180;
    const double x = (longitude + 180) / 360 * n;
    // At the equator the logarithm is 0, so y is n / 2, or 2 at zoom 2.
    const double y = (1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / M_PI) * 0.5 * n;
    return {x, y};
}

img::WorldPosition xyToWorld(double x, double y, int zoom) {
    const double n = tilesPerSide(zoom);
    // fmod leaves less than one full turn, so a single correction is enough: x / n = 1.25 gives
    // 270, then -90.
    double longitude = std::fmod(x / n * 360 - 180, 360);
    if (longitude > 180) {
        longitude -= 360;
    } else if (longitude <= -180) {
        longitude += 360;
    }
    const double t = M_PI - 2 * M_PI * y / n;
    const double latitude = std::atan((std::exp(t) - std::exp(-t)) * 0.5) * 180 / M_PI;
    return {longitude, latitude};
}

img::TilePoint transformZoomedPoint(double x, double y, int oldZoom, int newZoom) {
    // ldexp scales by an exact power of two, whatever the distance between the zoom levels.
    const int steps = newZoom - oldZoom;
    return {std::ldexp(x, steps), std::ldexp(y, steps)};
}

bool isTileValid(int page, int x, int y, int zoom) {
    if (page != 0 || zoom < 0 || x < 0 || y < 0) {
        return false;
    }
    // As a double, n can exceed the int range without overflowing.
    const double n = tilesPerSide(zoom);
    return x < n && y < n;
}

} // namespace maps::webmercator

// The tile arithmetic of slippy maps in Web Mercator (EPSG:3857), shared by every source in that scheme.
// At zoom z the world is 2^z tiles wide and high, column 0 at longitude -180, row 0 at the northern limit.
#pragma once

#include "libimg/TileSource.h"

namespace maps::webmercator {

img::TilePoint worldToXY(double longitude, double latitude, int zoom);

// Longitudes come back in (-180, 180].
img::WorldPosition xyToWorld(double x, double y, int zoom);

img::TilePoint transformZoomedPoint(double x, double y, int oldZoom, int newZoom);

// Page 0, and both indices inside the 2^zoom tiles of the world.
bool isTileValid(int page, int x, int y, int zoom);

} // namespace maps::webmercator

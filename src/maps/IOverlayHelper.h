// What an overlay needs of the map it draws on. Pixel positions are those of the square working
// image, before it is turned into the view.
#pragma once

#include "libimg/Image.h"
#include "libimg/LabelCache.h"
#include "libxdata/world/Location.h"
#include "maps/OverlayConfig.h"

#include <cmath>
#include <memory>

namespace maps {

class IOverlayHelper {
public:
    // No coordinate from positionToPixel lies further out, so two of them can be added or subtracted.
    static constexpr int PIXEL_LIMIT = 1'000'000'000;

    virtual std::shared_ptr<img::Image> getMapImage() = 0;

    virtual void positionToPixel(double latitude, double longitude, int& x, int& y) const = 0;
    // At a zoom level other than the current one, only differences between results are meaningful.
    virtual void positionToPixel(double latitude, double longitude, int& x, int& y, int zoom) const = 0;

    // Both are 0 until navigation data has been drawn.
    virtual double getMapWidthNM() const = 0;
    virtual int getNumAerodromesVisible() const = 0;

    virtual OverlayConfig& getOverlayConfig() const = 0;

    virtual bool isLocVisibleWithMargin(const xdata::Location& location, int margin) const = 0;
    virtual bool isVisibleWithMargin(int x, int y, int margin) const = 0;
    // Whether the box from top left (x1, y1) to bottom right (x2, y2) overlaps the image.
    virtual bool isAreaVisible(int x1, int y1, int x2, int y2) const = 0;

    // Angles run clockwise from the top of the image, as on a compass.
    virtual void fastPolarToCartesian(float radius, int angleDegrees, double& x, double& y) const = 0;

    virtual int getZoomLevel() const = 0;
    virtual int getMaxZoomLevel() const = 0;

    // Every label on the map goes through it, so that an unchanged view renders no text.
    virtual img::LabelCache& getLabelCache() = 0;

    virtual ~IOverlayHelper() = default;
};

// Truncates toward zero like a cast, but saturates at the pixel limit: a pole or a far-away point on
// a zoomed-in chart lies beyond any int. NaN becomes the lower limit.
inline int truncatePixel(double value) {
    constexpr double limit = IOverlayHelper::PIXEL_LIMIT;
    return static_cast<int>(std::fmin(std::fmax(value, -limit), limit));
}

} // namespace maps

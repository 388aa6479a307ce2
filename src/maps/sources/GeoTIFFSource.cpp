#include "maps/sources/GeoTIFFSource.h"

#include "platform/Platform.h"

#include <geo_normalize.h>
#include <geotiff.h>
#include <geovalues.h>
#include <proj.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace maps {

namespace {

// What their producers mean by these codes is the spherical Web Mercator; libgeotiff would
// describe them with the WGS 84 ellipsoid, which moves every position tens of kilometres.
constexpr short WEB_MERCATOR_CODES[] = {3857, 3785};
constexpr const char* WEB_MERCATOR = "+proj=merc +R=6378137 +units=m";

bool within(double value, double low, double high) {
    return value >= low && value <= high; // false for NaN
}

// libgeotiff prints the definition into buffers of a fixed size, which absurd values from a crafted
// file overrun. Every value it prints has to lie in a range that a map of a real body can have.
bool isPlausible(const GTIFDefn& defn) {
    constexpr double MIN_AXIS = 1e5;   // metres
    constexpr double MAX_AXIS = 1e8;
    constexpr double MAX_OFFSET = 1e8; // metres, more than twice round the Earth
    constexpr double MAX_ANGLE = 360;  // degrees
    constexpr double MAX_SCALE = 10;
    // Both axes are zero where the file names no ellipsoid; nothing is printed for them then.
    if ((defn.SemiMajor != 0 || defn.SemiMinor != 0) &&
        !(within(defn.SemiMajor, MIN_AXIS, MAX_AXIS) && within(defn.SemiMinor, MIN_AXIS, MAX_AXIS))) {
        return false;
    }
    if (!within(defn.UOMLengthInMeters, 1e-3, 1e5) || !within(defn.PMLongToGreenwich, -MAX_ANGLE, MAX_ANGLE)) {
        return false;
    }
    for (int i = 0; i < std::min<int>(defn.nParms, MAX_GTIF_PROJPARMS); ++i) {
        const double value = defn.ProjParm[i];
        switch (defn.ProjParmId[i]) {
        case ProjStdParallel1GeoKey:
        case ProjStdParallel2GeoKey:
        case ProjNatOriginLongGeoKey:
        case ProjNatOriginLatGeoKey:
        case ProjFalseOriginLongGeoKey:
        case ProjFalseOriginLatGeoKey:
        case ProjCenterLongGeoKey:
        case ProjCenterLatGeoKey:
        case ProjAzimuthAngleGeoKey:
        case ProjStraightVertPoleLongGeoKey:
        case ProjRectifiedGridAngleGeoKey:
            if (!within(value, -MAX_ANGLE, MAX_ANGLE)) {
                return false;
            }
            break;
        case ProjScaleAtNatOriginGeoKey:
        case ProjScaleAtCenterGeoKey:
            if (!(value > 0 && value <= MAX_SCALE)) {
                return false;
            }
            break;
        default: // false eastings and northings, and slots without a meaning
            if (!within(value, -MAX_OFFSET, MAX_OFFSET)) {
                return false;
            }
        }
    }
    return true;
}

// x = c[0] + c[1] * column + c[2] * row, y = c[3] + c[4] * column + c[5] * row.
using Affine = std::array<double, 6>;

std::pair<double, double> apply(const Affine& c, double x, double y) {
    return {c[0] + c[1] * x + c[2] * y, c[3] + c[4] * x + c[5] * y};
}

// Each tile pixel becomes the mean of a factor x factor block of the raster from (left, top) on,
// pixels beyond the raster counting as transparent. At the lowest zoom this reads the raster once
// instead of copying it whole and resampling the copy.
void reduceInto(const img::Image& raster, img::Image& tile, int left, int top, int factor) {
    const int64_t width = raster.getWidth();
    const int64_t height = raster.getHeight();
    const auto count = static_cast<uint64_t>(factor) * static_cast<uint64_t>(factor);
    std::vector<uint64_t> sums(static_cast<size_t>(tile.getWidth()) * 4);
    uint32_t* out = tile.getPixels();
    for (int tileRow = 0; tileRow < tile.getHeight(); ++tileRow) {
        std::fill(sums.begin(), sums.end(), 0);
        const int64_t firstRow = top + int64_t{tileRow} * factor;
        for (int64_t row = std::max<int64_t>(firstRow, 0); row < std::min(firstRow + factor, height); ++row) {
            const uint32_t* line = raster.getPixels() + row * width;
            for (int tileColumn = 0; tileColumn < tile.getWidth(); ++tileColumn) {
                const int64_t firstColumn = left + int64_t{tileColumn} * factor;
                uint64_t* sum = &sums[static_cast<size_t>(tileColumn) * 4];
                for (int64_t column = std::max<int64_t>(firstColumn, 0);
                     column < std::min(firstColumn + factor, width); ++column) {
                    const uint32_t pixel = line[column];
                    sum[0] += pixel & 0xFF;
                    sum[1] += pixel >> 8 & 0xFF;
                    sum[2] += pixel >> 16 & 0xFF;
                    sum[3] += pixel >> 24;
                }
            }
        }
        for (size_t column = 0; column < sums.size() / 4; ++column) {
            uint32_t pixel = 0;
            for (int channel = 0; channel < 4; ++channel) {
                pixel |= static_cast<uint32_t>((sums[4 * column + channel] + count / 2) / count) << (8 * channel);
            }
            *out++ = pixel;
        }
    }
}

} // namespace

struct GeoTIFFSource::Georeference {
    Georeference(img::XTiffImage& image, const std::string& path);
    ~Georeference();
    Georeference(const Georeference&) = delete;
    Georeference& operator=(const Georeference&) = delete;

    std::pair<double, double> rasterToWorld(double column, double row) const;
    std::pair<double, double> worldToRaster(double longitude, double latitude) const;

    GTIF* gtif = nullptr;
    GTIFDefn defn{};
    Affine rasterToModel{};
    Affine modelToRaster{};
    PJ_CONTEXT* context = nullptr;
    // Null where the model space is latitude and longitude already.
    // A classic PROJ projection: radians in, the file's linear unit out.
    PJ* projection = nullptr;

private:
    void readAffine(const std::string& path);
    void buildProjection(const std::string& path);
    void release();
};

GeoTIFFSource::Georeference::Georeference(img::XTiffImage& image, const std::string& path) {
    try {
        gtif = GTIFNew(image.getXtiffHandle());
        img::XTiffImage::checkLibraryError();
        if (!gtif) {
            throw std::runtime_error("Not a GeoTIFF: " + path);
        }
        const bool hasDefinition = GTIFGetDefn(gtif, &defn);
        img::XTiffImage::checkLibraryError();
        if (!hasDefinition) {
            throw std::runtime_error("No DEFN");
        }
        readAffine(path);
        buildProjection(path);
    } catch (...) {
        release();
        throw;
    }
}

GeoTIFFSource::Georeference::~Georeference() {
    release();
}

void GeoTIFFSource::Georeference::release() {
    proj_destroy(projection);
    projection = nullptr;
    if (context) {
        proj_context_destroy(context);
        context = nullptr;
    }
    if (gtif) {
        GTIFFree(gtif);
        gtif = nullptr;
    }
}

// libgeotiff reads the tie points and scales from the file on every conversion, through the
// handle that the loader thread uses for the raster; three conversions now give the whole transform.
void GeoTIFFSource::Georeference::readAffine(const std::string& path) {
    const double corners[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    double model[3][2];
    for (int i = 0; i < 3; ++i) {
        model[i][0] = corners[i][0];
        model[i][1] = corners[i][1];
        const bool converted = GTIFImageToPCS(gtif, &model[i][0], &model[i][1]);
        img::XTiffImage::checkLibraryError();
        if (!converted) {
            throw std::runtime_error("Not a GeoTIFF: " + path);
        }
    }
    const double a = model[1][0] - model[0][0];
    const double b = model[2][0] - model[0][0];
    const double c = model[1][1] - model[0][1];
    const double d = model[2][1] - model[0][1];
    const double determinant = a * d - b * c;
    if (!std::isfinite(determinant) || determinant == 0) {
        throw std::runtime_error("Not a GeoTIFF: " + path);
    }
    rasterToModel = {model[0][0], a, b, model[0][1], c, d};
    const double e = d / determinant;
    const double f = -b / determinant;
    const double g = -c / determinant;
    const double h = a / determinant;
    modelToRaster = {-(e * model[0][0] + f * model[0][1]), e, f, -(g * model[0][0] + h * model[0][1]), g, h};
}

// Building a PROJ transformation takes far longer than using it, so it is built once here.
void GeoTIFFSource::Georeference::buildProjection(const std::string& path) {
    if (defn.Model == ModelTypeGeographic) {
        return;
    }
    const std::string unsupported = "Unsupported map projection in GeoTIFF: " + path;
    std::string definition;
    if (std::find(std::begin(WEB_MERCATOR_CODES), std::end(WEB_MERCATOR_CODES), defn.PCS) !=
        std::end(WEB_MERCATOR_CODES)) {
        definition = WEB_MERCATOR;
    } else if (!isPlausible(defn)) {
        throw std::runtime_error(unsupported);
    } else if (char* proj4 = GTIFGetProj4Defn(&defn)) {
        definition = proj4;
        GTIFFreeMemory(proj4);
    }
    if (definition.empty()) {
        throw std::runtime_error(unsupported);
    }
    context = proj_context_create();
    if (!context) {
        throw std::runtime_error(unsupported);
    }
    proj_log_level(context, PJ_LOG_NONE);
    projection = proj_create(context, definition.c_str());
    if (!projection || !proj_angular_input(projection, PJ_FWD) || proj_degree_input(projection, PJ_FWD) ||
        proj_angular_output(projection, PJ_FWD)) {
        throw std::runtime_error(unsupported);
    }
}

std::pair<double, double> GeoTIFFSource::Georeference::worldToRaster(double longitude, double latitude) const {
    double x = longitude;
    double y = latitude;
    if (projection) {
        const PJ_COORD coordinate = proj_trans(projection, PJ_FWD, proj_coord(proj_torad(x), proj_torad(y), 0, 0));
        x = coordinate.xy.x;
        y = coordinate.xy.y;
    }
    return apply(modelToRaster, x, y);
}

std::pair<double, double> GeoTIFFSource::Georeference::rasterToWorld(double column, double row) const {
    auto [x, y] = apply(rasterToModel, column, row);
    if (projection) {
        const PJ_COORD coordinate = proj_trans(projection, PJ_INV, proj_coord(x, y, 0, 0));
        x = proj_todeg(coordinate.lp.lam);
        y = proj_todeg(coordinate.lp.phi);
    }
    return {x, y};
}

GeoTIFFSource::GeoTIFFSource(const std::string& path) {
    image.loadTIFF(path);
    georeference = std::make_unique<const Georeference>(image, path);
}

GeoTIFFSource::~GeoTIFFSource() = default;

float GeoTIFFSource::zoomToScale(int zoom) {
    return zoom >= 0 ? std::ldexp(1.0f, zoom) : 1.0f / std::ldexp(1.0f, -zoom);
}

// The level at which the larger side fits about one tile; never above the closest level.
int GeoTIFFSource::getMinZoomLevel() const {
    const double largerSide = std::max(image.getFullWidth(), image.getFullHeight());
    return std::min(static_cast<int>(-std::log2(largerSide / tileSize)), getMaxZoomLevel());
}

img::TilePoint GeoTIFFSource::suggestInitialCenter(int) const {
    return {image.getFullWidth() * 0.5 / tileSize, image.getFullHeight() * 0.5 / tileSize};
}

std::pair<int, int> GeoTIFFSource::getTileDimensions(int) const {
    return {tileSize, tileSize};
}

img::TilePoint GeoTIFFSource::transformZoomedPoint(int, double x, double y, int oldZoom, int newZoom) const {
    const float width = static_cast<float>(image.getFullWidth());
    const float height = static_cast<float>(image.getFullHeight());
    const float oldScale = zoomToScale(oldZoom);
    const float newScale = zoomToScale(newZoom);
    return {x / (width * oldScale) * (width * newScale), y / (height * oldScale) * (height * newScale)};
}

bool GeoTIFFSource::isTileValid(int page, int x, int y, int zoom) const {
    const float scale = zoomToScale(zoom);
    return page == 0 && x >= 0 && y >= 0 && static_cast<float>(x) * tileSize < image.getFullWidth() * scale &&
           static_cast<float>(y) * tileSize < image.getFullHeight() * scale;
}

std::string GeoTIFFSource::getUniqueTileName(int page, int x, int y, int zoom) const {
    if (!isTileValid(page, x, y, zoom)) {
        throw std::runtime_error("Invalid coordinates");
    }
    return platform::formatString("%d/%d/%d", zoom, x, y);
}

std::unique_ptr<img::Image> GeoTIFFSource::loadTileImage(int page, int x, int y, int zoom) {
    if (page != 0) {
        throw std::runtime_error("Invalid page for GeoTIFFSource");
    }
    {
        std::lock_guard lock(rasterMutex);
        image.loadFullImage();
    }

    const float scale = zoomToScale(zoom);
    const int side = static_cast<int>(tileSize / scale);
    const int left = static_cast<int>(static_cast<float>(x) * tileSize / scale);
    const int top = static_cast<int>(static_cast<float>(y) * tileSize / scale);
    if (side > tileSize) {
        auto tile = std::make_unique<img::Image>(tileSize, tileSize, 0);
        reduceInto(image, *tile, left, top, side / tileSize);
        return tile;
    }
    auto tile = std::make_unique<img::Image>(side, side, 0);
    image.copyTo(*tile, left, top);
    if (side != tileSize) {
        tile->scale(tileSize, tileSize);
    }
    return tile;
}

img::TilePoint GeoTIFFSource::worldToXY(double longitude, double latitude, int zoom) const {
    const auto [column, row] = georeference->worldToRaster(longitude, latitude);
    const float scale = zoomToScale(zoom);
    return {column / tileSize * scale, row / tileSize * scale};
}

img::WorldPosition GeoTIFFSource::xyToWorld(double x, double y, int zoom) const {
    const float scale = zoomToScale(zoom);
    return georeference->rasterToWorld(x * tileSize / scale, y * tileSize / scale);
}

} // namespace maps

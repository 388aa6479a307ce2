// A TIFF raster (usually a GeoTIFF map) whose size is known at once and whose pixels are read
// only when first needed. Its open file is lent to libgeotiff for the georeferencing.
#pragma once

#include "libimg/Image.h"

#include <cstddef>
#include <string>

typedef struct tiff TIFF;

namespace img {

class XTiffImage : public Image {
public:
    // Larger rasters are refused before anything is allocated.
    static constexpr size_t MAX_TIFF_PIXELS = size_t{1} << 28;

    XTiffImage() = default;
    XTiffImage(const XTiffImage&) = delete;
    XTiffImage& operator=(const XTiffImage&) = delete;
    ~XTiffImage() override;

    // Opens the file and reads its size; throws std::runtime_error on failure.
    void loadTIFF(const std::string& path);

    int getFullWidth() const { return fullWidth; }
    int getFullHeight() const { return fullHeight; }

    // Stays owned by the image.
    TIFF* getXtiffHandle() const { return tiffHandle; }

    // Reads the whole raster once; throws std::runtime_error and stays unloaded on failure.
    void loadFullImage();
    bool isFullImageLoaded() const { return fullImageLoaded; }

    // Throws "TIFF error" when libtiff reported an error on this thread since the last check,
    // and forgets the report. Callers of libtiff or libgeotiff on the handle call it after each call.
    static void checkLibraryError();

private:
    void close();

    int fullWidth = 0;
    int fullHeight = 0;
    bool fullImageLoaded = false;
    TIFF* tiffHandle = nullptr;
};

} // namespace img

#include "libimg/XTiffImage.h"

#include "platform/Platform.h"

#include <xtiffio.h>

#include <tiffio.h>

#include <cstdarg>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace img {

namespace {

// libtiff's handlers are process-wide, but each thread learns only of its own errors.
thread_local bool tiffErrorReported = false;

void ignoreWarning(const char*, const char*, va_list) {}

// Never throws: libtiff cleans up after itself once the handler returns.
void recordError(const char*, const char*, va_list) {
    tiffErrorReported = true;
}

void installHandlers() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        TIFFSetWarningHandler(ignoreWarning);
        TIFFSetErrorHandler(recordError);
    });
}

// Whether every strip or tile that the tags call for lies inside the file. A file of a few hundred
// bytes may claim a raster of a gigabyte; this finds out before the raster is allocated. Compressed
// strips may be far smaller than their pixels, so only where they lie is checked.
bool stripsLieInFile(TIFF* tiff) {
    const uint64_t fileSize = TIFFGetSizeProc(tiff)(TIFFClientdata(tiff));
    // libtiff counts them from the raster's size; entries that the file lacks read as empty.
    const uint32_t count = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    if (count == 0) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        int error = 0;
        const uint64_t offset = TIFFGetStrileOffsetWithErr(tiff, i, &error);
        const uint64_t size = TIFFGetStrileByteCountWithErr(tiff, i, &error);
        if (error || size == 0 || offset > fileSize || size > fileSize - offset) {
            return false;
        }
    }
    return true;
}

} // namespace

void XTiffImage::checkLibraryError() {
    if (std::exchange(tiffErrorReported, false)) {
        throw std::runtime_error("TIFF error");
    }
}

XTiffImage::~XTiffImage() {
    close();
}

void XTiffImage::close() {
    if (tiffHandle) {
        XTIFFClose(tiffHandle);
        tiffHandle = nullptr;
    }
}

void XTiffImage::loadTIFF(const std::string& path) {
    installHandlers();
    close();
    fullWidth = 0;
    fullHeight = 0;
    fullImageLoaded = false;
    resize(0, 0, 0);

    tiffErrorReported = false;
    tiffHandle = XTIFFOpen(platform::UTF8ToACP(path).c_str(), "r");
    try {
        checkLibraryError();
        if (!tiffHandle) {
            throw std::runtime_error("Couldn't open TIFF");
        }
        uint32_t width = 0;
        uint32_t height = 0;
        const bool hasWidth = TIFFGetField(tiffHandle, TIFFTAG_IMAGEWIDTH, &width) == 1;
        checkLibraryError();
        if (!hasWidth) {
            throw std::runtime_error("TIFF has no width");
        }
        const bool hasHeight = TIFFGetField(tiffHandle, TIFFTAG_IMAGELENGTH, &height) == 1;
        checkLibraryError();
        if (!hasHeight) {
            throw std::runtime_error("TIFF has no height");
        }
        if (width == 0 || height == 0) {
            throw std::runtime_error("TIFF has no pixels");
        }
        if (uint64_t{width} * height > MAX_TIFF_PIXELS) {
            throw std::runtime_error("TIFF too large: " + std::to_string(width) + " x " + std::to_string(height));
        }
        fullWidth = static_cast<int>(width);
        fullHeight = static_cast<int>(height);
    } catch (...) {
        close();
        throw;
    }
}

void XTiffImage::loadFullImage() {
    if (fullImageLoaded) {
        return;
    }
    if (!tiffHandle) {
        throw std::runtime_error("Couldn't read TIFF");
    }
    tiffErrorReported = false;
    const bool readable = stripsLieInFile(tiffHandle);
    checkLibraryError();
    if (!readable) {
        // What libtiff reports when it comes to read such a strip.
        throw std::runtime_error("TIFF error");
    }
    resize(fullWidth, fullHeight, 0);
    const int done = TIFFReadRGBAImageOriented(tiffHandle, static_cast<uint32_t>(fullWidth),
                                               static_cast<uint32_t>(fullHeight), getPixels(), ORIENTATION_TOPLEFT, 0);
    try {
        checkLibraryError();
        if (!done) {
            throw std::runtime_error("Couldn't read TIFF");
        }
    } catch (...) {
        resize(0, 0, 0);
        throw;
    }

    // libtiff packs R, G, B, A in memory order; the image wants B, G, R, A.
    uint32_t* pixel = getPixels();
    const size_t count = static_cast<size_t>(fullWidth) * static_cast<size_t>(fullHeight);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t abgr = pixel[i];
        pixel[i] = (abgr & 0xFF00FF00u) | (abgr & 0xFFu) << 16 | (abgr >> 16 & 0xFFu);
    }
    fullImageLoaded = true;
}

} // namespace img

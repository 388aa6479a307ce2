/*
 * Writes RGBA TIFF files, optionally with GeoTIFF tags, through libtiff and libgeotiff. One writer
 * stores a picture in full, one declares a size but stores only a token strip, and one writes
 * noise and then corrupts it on disk; create() sets the basic tags for them. Closing the handle
 * makes libtiff write the directory, and that happens when the TiffFile goes out of scope, so a
 * file is complete only after its writer returns.
 */
#include "mapgen/TiffWriter.h"

#include "mapgen/Rgba.h"

#include <geotiff.h>
#include <geovalues.h>
#include <xtiffio.h>

#include <tiffio.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

namespace mapgen {

namespace {

struct TiffCloser {
    void operator()(TIFF* tiff) const { XTIFFClose(tiff); }
};
using TiffFile = std::unique_ptr<TIFF, TiffCloser>;

TiffFile create(const std::string& path, int width, int height) {
    TiffFile tiff(XTIFFOpen(path.c_str(), "w"));
    if (!tiff) {
        throw std::runtime_error("Couldn't create " + path);
    }
    // Declares the fourth sample as alpha that isn't multiplied into the colours; rgbaBytes passes
    // the colours through unchanged.
    const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff.get(), TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, 32);
    return tiff;
}

void writeGeoKeys(TIFF* tiff, const Georeferencing& georeferencing) {
    const double scale[3] = {georeferencing.pixelWidth, georeferencing.pixelHeight, 0};
    // Ties the raster's top left corner to (left, top): with left 10 and pixelWidth 0.5, column 4
    // starts at 12.
    const double tiePoint[6] = {0, 0, 0, georeferencing.left, georeferencing.top, 0};
    TIFFSetField(tiff, TIFFTAG_GEOPIXELSCALE, 3, scale);
    TIFFSetField(tiff, TIFFTAG_GEOTIEPOINTS, 6, tiePoint);

    GTIF* gtif = GTIFNew(tiff);
    if (!gtif) {
        throw std::runtime_error("Couldn't write geokeys");
    }
    // Only 4326 counts as geographic; other codes are stored as projected systems.
    const bool geographic = georeferencing.epsg == 4326;
    GTIFKeySet(gtif, GTModelTypeGeoKey, TYPE_SHORT, 1, geographic ? ModelTypeGeographic : ModelTypeProjected);
    GTIFKeySet(gtif, GTRasterTypeGeoKey, TYPE_SHORT, 1, RasterPixelIsArea);
    if (geographic) {
        GTIFKeySet(gtif, GeographicTypeGeoKey, TYPE_SHORT, 1, georeferencing.epsg);
    } else {
        GTIFKeySet(gtif, ProjectedCSTypeGeoKey, TYPE_SHORT, 1, georeferencing.epsg);
    }
    // Set last, so a caller's key replaces the same key set above. GTIFKeySet is variadic, so the
    // type named must match the value passed.
    for (const auto& [key, value] : georeferencing.shortKeys) {
        GTIFKeySet(gtif, static_cast<geokey_t>(key), TYPE_SHORT, 1, value);
    }
    for (const auto& [key, value] : georeferencing.doubleKeys) {
        GTIFKeySet(gtif, static_cast<geokey_t>(key), TYPE_DOUBLE, 1, value);
    }
    GTIFWriteKeys(gtif);
    GTIFFree(gtif);
}

} // namespace

void writeTiff(const std::string& path, const img::Image& image, const std::optional<Georeferencing>& georeferencing) {
    const TiffFile tiff = create(path, image.getWidth(), image.getHeight());
    if (georeferencing) {
        writeGeoKeys(tiff.get(), *georeferencing);
    }
    std::vector<uint8_t> rgba = rgbaBytes(image);
    for (int y = 0; y < image.getHeight(); ++y) {
        // Widened before multiplying, since 30000 by 30000 pixels need offsets of up to 3.6
        // billion, more than a 32-bit int holds.
        uint8_t* line = rgba.data() + static_cast<size_t>(y) * image.getWidth() * 4;
        if (TIFFWriteScanline(tiff.get(), line, static_cast<uint32_t>(y), 0) < 0) {
            throw std::runtime_error("Couldn't write " + path);
        }
    }
}

void writeTiffWithoutPixels(const std::string& path, int width, int height,
                            const std::optional<Georeferencing>& georeferencing) {
    const TiffFile tiff = create(path, width, height);
    if (georeferencing) {
        writeGeoKeys(tiff.get(), *georeferencing);
    }
    // One strip of a few bytes: libtiff opens the file, and only decoding it would fail.
    TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(height));
    // TIFFWriteRawStrip skips the compressor, so these zeros land in the file as they are. Strip 0
    // covers all the rows because of the setting above.
    uint8_t strip[16] = {};
    if (TIFFWriteRawStrip(tiff.get(), 0, strip, sizeof strip) < 0) {
        throw std::runtime_error("Couldn't write " + path);
    }
}

void writeDamagedTiff(const std::string& path, const std::optional<Georeferencing>& georeferencing) {
    img::Image noise(256, 256, 0);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            // The remainder fits the low 24 bits, so the alpha byte stays 0xFF.
            noise.drawPixel(x, y, 0xFF000000 | (x * 7919 + y * 104729) % 0xFFFFFF);
        }
    }
    writeTiff(path, noise, georeferencing);

    // libtiff writes the directory behind the strips, so this only hits compressed pixels.
    std::string bytes;
    {
        // The block closes this stream before the file is opened again for writing.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (bytes.size() < 60000) {
        throw std::runtime_error("Noise compressed too well to be damaged");
    }
    // Starts at 2000 to leave the file header alone, and the check above ensures that index 59999
    // exists. XOR with a nonzero value changes each byte it touches.
    for (size_t i = 2000; i < 60000; i += 3) {
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace mapgen

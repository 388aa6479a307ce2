// JPEG files written at test time by libjpeg's encoder, in any of the layouts that scanners, tile
// servers and Photoshop write: grey, colour with any chroma sampling, CMYK or YCCK, progressive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct JpegLayout {
    int width = 0;
    int height = 0;
    // 1 grey, 3 colour (stored as YCbCr), 4 CMYK (stored as is, or as YCCK).
    int components = 3;
    bool ycck = false;
    bool progressive = false;
    // Of the first component; the others are sampled once per such block.
    int hSampling = 1;
    int vSampling = 1;
    int quality = 90;
};

// `samples` holds `components` bytes per pixel, row by row.
std::string jpegFile(const JpegLayout& layout, const std::vector<uint8_t>& samples);

// A colour JPEG of one colour, as a tile server sends one of sea.
std::string jpegOf(int width, int height, uint32_t color);

// Smooth colour ramps and squares with sharp edges, as a map tile or a photographed chart has.
std::vector<uint8_t> jpegSamples(int width, int height, int components);

// The file with a segment (marker and its data) put in after the start marker.
std::string withJpegSegment(const std::string& jpeg, uint8_t marker, const std::string& data);

// The file with its frame header rewritten to claim another size.
std::string withJpegSize(std::string jpeg, uint16_t width, uint16_t height);

// A progressive file whose last scan is repeated until it has `scans` scans.
std::string withScans(const std::string& progressiveJpeg, int scans);

} // namespace test

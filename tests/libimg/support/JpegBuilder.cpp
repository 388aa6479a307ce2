/*
 * Encodes samples with libjpeg into a string and alters finished files byte by byte. jpegFile does
 * all the encoding, and jpegOf feeds it a single colour. The functions that change a file return a
 * new one without decoding anything; those for size and scans find their place by walking from
 * marker to marker.
 */
#include "libimg/support/JpegBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace test {

namespace {

// An exception may not pass through libjpeg's C frames, and a layout that the writer refuses is a
// fault of the test itself.
[[noreturn]] void abortWriting(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    std::fprintf(stderr, "JPEG writer: %s\n", message);
    std::abort();
}

} // namespace

std::string jpegFile(const JpegLayout& layout, const std::vector<uint8_t>& samples) {
    // libjpeg gets bare row pointers, so too few samples would be read past their end.
    if (samples.size() != static_cast<size_t>(layout.width) * layout.height * layout.components) {
        throw std::invalid_argument("JPEG writer: samples of another size");
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before jpeg_create_compress, which can already report
    // an error.
    info.err = jpeg_std_error(&errors);
    errors.error_exit = abortWriting;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_create_compress(&info);
    // libjpeg allocates the buffer and may replace it while it grows, so pointer and size count
    // only after jpeg_finish_compress, and the buffer is freed here.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(layout.width);
    info.image_height = static_cast<JDIMENSION>(layout.height);
    info.input_components = layout.components;
    info.in_color_space = layout.components == 1 ? JCS_GRAYSCALE : layout.components == 3 ? JCS_RGB : JCS_CMYK;
    // The defaults depend on the input colour space, so that is set first, and they overwrite
    // sampling factors, so those are set later.
    jpeg_set_defaults(&info);
    if (layout.components == 4) {
        // This resets the sampling factors too and therefore also precedes them.
        jpeg_set_colorspace(&info, layout.ycck ? JCS_YCCK : JCS_CMYK);
    }
    info.comp_info[0].h_samp_factor = layout.hSampling;
    info.comp_info[0].v_samp_factor = layout.vSampling;
    // With 2 x 2 for the first component and 1 here, the others keep one sample for four pixels.
    for (int c = 1; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_set_quality(&info, layout.quality, TRUE);
    if (layout.progressive) {
        // The scan script is made for the components and colour space chosen above, so it comes
        // after them.
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    const size_t stride = static_cast<size_t>(layout.width) * layout.components;
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPLE*>(samples.data() + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    const std::string file(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return file;
}

std::string jpegOf(int width, int height, uint32_t color) {
    std::vector<uint8_t> samples;
    for (int i = 0; i < width * height; ++i) {
        samples.insert(samples.end(), {static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
                                       static_cast<uint8_t>(color)});
    }
    // The last two values are the sampling factors, which store colour at half the width and
    // height. Quality keeps its default.
    return jpegFile({width, height, 3, false, false, 2, 2}, samples);
}

std::vector<uint8_t> jpegSamples(int width, int height, int components) {
    std::vector<uint8_t> samples;
    samples.reserve(static_cast<size_t>(width) * height * components);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Cells of 24 pixels, of which one in five along a row is a square, shifted by one
            // cell from each row of cells to the next.
            const bool square = (x / 24 + y / 24) % 5 == 0;
            for (int c = 0; c < components; ++c) {
                // The first component rises to the right, the second downwards, the third
                // diagonally, and a fourth repeats the first. Halfway across a width of 100 the
                // first is 127, or 255 - 31 = 224 in a square.
                const int ramp = c % 3 == 0   ? x * 255 / width
                                 : c % 3 == 1 ? y * 255 / height
                                              : (x + y) * 255 / (width + height);
                samples.push_back(static_cast<uint8_t>(square ? 255 - ramp / 4 : ramp));
            }
        }
    }
    return samples;
}

std::string withJpegSegment(const std::string& jpeg, uint8_t marker, const std::string& data) {
    // The length counts its own two bytes but not the marker: 3 bytes of data give 00 05. It has
    // 16 bits, so data may hold at most 65533 bytes.
    const size_t length = data.size() + 2;
    std::string segment = {'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                           static_cast<char>(length & 0xFF)};
    return jpeg.substr(0, 2) + segment + data + jpeg.substr(2);
}

namespace {

// Where the first segment with the marker starts, stepping over segments and, after a start of
// scan, over its entropy-coded data.
size_t findMarker(const std::string& jpeg, uint8_t marker, size_t from = 2) {
    size_t at = from;
    while (at + 2 <= jpeg.size()) {
        if (static_cast<uint8_t>(jpeg[at]) != 0xFF) {
            ++at;
            continue;
        }
        const auto found = static_cast<uint8_t>(jpeg[at + 1]);
        if (found == marker) {
            return at;
        }
        // None of these has a length. FF 00 is a data byte and D0 to D7 are restart markers, so
        // both bytes are skipped; after FF FF just one is, since the second may begin a marker.
        if (found == 0x00 || found == 0xFF || (found >= 0xD0 && found <= 0xD7)) {
            at += found == 0xFF ? 1 : 2;
            continue;
        }
        if (at + 4 > jpeg.size()) {
            break;
        }
        // The length is stored high byte first and excludes the marker: FF E0 00 10 moves on by 2
        // + 16 = 18.
        at += 2 + (static_cast<uint8_t>(jpeg[at + 2]) << 8 | static_cast<uint8_t>(jpeg[at + 3]));
    }
    throw std::invalid_argument("JPEG without the marker asked for");
}

} // namespace

std::string withJpegSize(std::string jpeg, uint16_t width, uint16_t height) {
    size_t frame = std::string::npos;
    // The frame header has another marker for baseline, extended and progressive files, so a
    // failed search here means trying the next one.
    for (const uint8_t marker : {0xC0, 0xC1, 0xC2}) {
        try {
            frame = findMarker(jpeg, marker);
            break;
        } catch (const std::invalid_argument&) {
        }
    }
    if (frame == std::string::npos) {
        throw std::invalid_argument("JPEG without a frame header");
    }
    // Marker, length, precision, then height and width.
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height & 0xFF);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

std::string withScans(const std::string& progressiveJpeg, int scans) {
    size_t scan = findMarker(progressiveJpeg, 0xDA);
    int count = 1;
    size_t last = scan;
    for (;;) {
        try {
            // Starts behind the marker just found, or the same scan would be found for ever. The
            // exception for no further scan ends the loop.
            scan = findMarker(progressiveJpeg, 0xDA, scan + 2);
            last = scan;
            ++count;
        } catch (const std::invalid_argument&) {
            break;
        }
    }
    // The last scan reaches up to the end marker, which must stay behind the copies.
    const size_t end = findMarker(progressiveJpeg, 0xD9, last + 2);
    std::string file = progressiveJpeg.substr(0, end);
    const std::string lastScan = progressiveJpeg.substr(last, end - last);
    // A file of 10 scans asked for 12 gets its last one twice more; one that has enough stays as
    // it is.
    for (; count < scans; ++count) {
        file += lastScan;
    }
    return file + progressiveJpeg.substr(end);
}

} // namespace test

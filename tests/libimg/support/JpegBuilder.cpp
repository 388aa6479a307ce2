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
    if (samples.size() != static_cast<size_t>(layout.width) * layout.height * layout.components) {
        throw std::invalid_argument("JPEG writer: samples of another size");
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = abortWriting;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(layout.width);
    info.image_height = static_cast<JDIMENSION>(layout.height);
    info.input_components = layout.components;
    info.in_color_space = layout.components == 1 ? JCS_GRAYSCALE : layout.components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    if (layout.components == 4) {
        jpeg_set_colorspace(&info, layout.ycck ? JCS_YCCK : JCS_CMYK);
    }
    info.comp_info[0].h_samp_factor = layout.hSampling;
    info.comp_info[0].v_samp_factor = layout.vSampling;
    for (int c = 1; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_set_quality(&info, layout.quality, TRUE);
    if (layout.progressive) {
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

std::vector<uint8_t> jpegSamples(int width, int height, int components) {
    std::vector<uint8_t> samples;
    samples.reserve(static_cast<size_t>(width) * height * components);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool edge = (x / 24 + y / 24) % 5 == 0;
            for (int c = 0; c < components; ++c) {
                const int ramp = (x * (c + 1) * 3 + y * (4 - c) * 2) % 256;
                samples.push_back(static_cast<uint8_t>(edge ? 255 - ramp / 4 : ramp));
            }
        }
    }
    return samples;
}

std::string withJpegSegment(const std::string& jpeg, uint8_t marker, const std::string& data) {
    const size_t length = data.size() + 2;
    std::string segment = {'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                           static_cast<char>(length & 0xFF)};
    return jpeg.substr(0, 2) + segment + data + jpeg.substr(2);
}

} // namespace test

// JPEG decoding through libjpeg's decompressor.
#include "libimg/JpegDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <stdexcept>

#include <jerror.h>
#include <jpeglib.h>

namespace img {

namespace {

// libjpeg reports errors through error_exit, which must not return: it longjmps back to the one
// frame that called into libjpeg. Those frames hold nothing with a destructor, and nothing that
// libjpeg calls back throws.
struct Decompressor {
    explicit Decompressor(PictureInput& input) : input(input) {}
    ~Decompressor() {
        if (created) {
            jpeg_destroy_decompress(&info);
        }
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    PictureInput& input;
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_source_mgr source{};
    jpeg_progress_mgr progress{};
    std::jmp_buf exit{};
    bool created = false;
    char reason[JMSG_LENGTH_MAX] = "";
};

Decompressor& decompressorOf(j_common_ptr info) {
    return *static_cast<Decompressor*>(info->client_data);
}

[[noreturn]] void fail(Decompressor& decompressor, const char* reason) noexcept {
    std::snprintf(decompressor.reason, sizeof decompressor.reason, "%s", reason);
    std::longjmp(decompressor.exit, 1);
}

[[noreturn]] void onError(j_common_ptr info) noexcept {
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    fail(decompressorOf(info), message);
}

// Warnings, about damaged data that libjpeg mends as it goes, are neither printed nor fatal.
void onMessage(j_common_ptr info, int level) noexcept {
    if (level < 0) {
        ++info->err->num_warnings;
    }
}

void onOutput(j_common_ptr /*info*/) noexcept {}

void startSource(j_decompress_ptr /*info*/) noexcept {}

// As libjpeg's own sources do at the end of the data: a warning and an end marker, so that a
// truncated file shows what it has.
boolean fillSource(j_decompress_ptr info) noexcept {
    Decompressor& decompressor = decompressorOf(reinterpret_cast<j_common_ptr>(info));
    static const JOCTET END[] = {0xFF, JPEG_EOI};
    const uint8_t* piece = nullptr;
    size_t length = decompressor.input.next(piece);
    if (length == 0) {
        if (decompressor.input.failed()) {
            fail(decompressor, "can't fread");
        }
        WARNMS(info, JWRN_JPEG_EOF);
        piece = END;
        length = sizeof END;
    }
    info->src->next_input_byte = piece;
    info->src->bytes_in_buffer = length;
    return TRUE;
}

void skipSource(j_decompress_ptr info, long count) noexcept {
    jpeg_source_mgr& source = *info->src;
    while (count > static_cast<long>(source.bytes_in_buffer)) {
        count -= static_cast<long>(source.bytes_in_buffer);
        fillSource(info);
    }
    if (count > 0) {
        source.next_input_byte += count;
        source.bytes_in_buffer -= static_cast<size_t>(count);
    }
}

void endSource(j_decompress_ptr /*info*/) noexcept {}

void onProgress(j_common_ptr info) noexcept {
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > JpegDecoder::MAX_SCANS) {
        fail(decompressorOf(info), "Too many scans");
    }
}

bool create(Decompressor& d) {
    d.info.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = onError;
    d.errors.emit_message = onMessage;
    d.errors.output_message = onOutput;
    // Kept by jpeg_create_decompress, and needed by onError already there.
    d.info.client_data = &d;
    if (setjmp(d.exit)) {
        return false;
    }
    jpeg_create_decompress(&d.info);
    d.created = true;
    d.source.init_source = startSource;
    d.source.fill_input_buffer = fillSource;
    d.source.skip_input_data = skipSource;
    d.source.resync_to_restart = jpeg_resync_to_restart;
    d.source.term_source = endSource;
    d.info.src = &d.source;
    d.progress.progress_monitor = onProgress;
    d.info.progress = &d.progress;
    return true;
}

bool readHeader(Decompressor& d) {
    if (setjmp(d.exit)) {
        return false;
    }
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) {
        fail(d, "No image in the JPEG file");
    }
    return true;
}

bool start(Decompressor& d) {
    if (setjmp(d.exit)) {
        return false;
    }
    jpeg_start_decompress(&d.info);
    return true;
}

bool readRows(Decompressor& d, JSAMPARRAY rows, JDIMENSION count, JDIMENSION* read) {
    if (setjmp(d.exit)) {
        return false;
    }
    *read = jpeg_read_scanlines(&d.info, rows, count);
    return true;
}

[[noreturn]] void throwFailure(const Decompressor& d) {
    throw std::runtime_error(d.reason);
}

// x * y / 255, rounded.
uint32_t timesInk(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Photoshop writes CMYK and YCCK inverted, so that each ink and the black multiply into the colour;
// libjpeg gives both as such C, M, Y and K.
void cmykToPixels(uint32_t* row, JDIMENSION width) {
    auto* bytes = reinterpret_cast<const uint8_t*>(row);
    for (JDIMENSION x = 0; x < width; ++x, bytes += 4) {
        const uint32_t k = bytes[3];
        row[x] = 0xFF000000 | timesInk(bytes[0], k) << 16 | timesInk(bytes[1], k) << 8 | timesInk(bytes[2], k);
    }
}

} // namespace

bool JpegDecoder::hasSignature(const uint8_t* data, size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

void JpegDecoder::decode(PictureInput& input, const DecodeTarget& target) {
    Decompressor d(input);
    if (!create(d) || !readHeader(d)) {
        throwFailure(d);
    }
    bool cmyk = false;
    switch (d.info.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        // B, G, R and an opaque alpha: 0xAARRGGBB in memory.
        d.info.out_color_space = JCS_EXT_BGRA;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        d.info.out_color_space = JCS_CMYK;
        cmyk = true;
        break;
    default:
        throw std::runtime_error("Unsupported JPEG colour space");
    }
    // libjpeg's own limit of 65500 pixels a side keeps the size within int.
    const JDIMENSION width = d.info.image_width;
    const JDIMENSION height = d.info.image_height;
    uint32_t* pixels = target(static_cast<int>(width), static_cast<int>(height));

    if (!start(d)) {
        throwFailure(d);
    }
    if (d.info.output_width != width || d.info.output_height != height || d.info.output_components != 4) {
        throw std::runtime_error("Unexpected JPEG layout");
    }
    constexpr JDIMENSION ROWS_AT_ONCE = 16;
    JSAMPROW rows[ROWS_AT_ONCE];
    while (d.info.output_scanline < height) {
        const JDIMENSION first = d.info.output_scanline;
        const JDIMENSION count = std::min(ROWS_AT_ONCE, height - first);
        for (JDIMENSION i = 0; i < count; ++i) {
            rows[i] = reinterpret_cast<JSAMPROW>(pixels + size_t{first + i} * width);
        }
        JDIMENSION read = 0;
        if (!readRows(d, rows, count, &read)) {
            throwFailure(d);
        }
        if (read == 0) {
            throw std::runtime_error("Not enough image data");
        }
        for (JDIMENSION i = 0; cmyk && i < read; ++i) {
            cmykToPixels(pixels + size_t{first + i} * width, width);
        }
    }
}

} // namespace img

/*
 * Builds PNG files as byte strings, from samples down to finished chunks. Samples pass through
 * pngScanlines, which packs them into filtered rows, then zlibOf, then pngChunk, which adds length
 * and checksum; pngFile joins these between header and end. The layout given to the header must be
 * the one given to the scanlines, since nothing compares the two. The remaining builders use that
 * freedom to write image data much longer or shorter than the header claims.
 */
#include "libimg/support/PngBuilder.h"

#include <stdexcept>

#include <zlib.h>

namespace test {

namespace {

void putBigEndian(std::string& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes += static_cast<char>(value >> shift & 0xFF);
    }
}

// The Adam7 passes: first column and row, and the steps between them.
struct Pass {
    uint32_t x, y, dx, dy;
};
constexpr Pass ADAM7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
constexpr Pass WHOLE = {0, 0, 1, 1};

void appendRows(std::string& raw, const PngLayout& layout, const std::vector<uint16_t>& samples, const Pass& pass) {
    const int channels = layout.channels();
    for (uint32_t y = pass.y; y < layout.height; y += pass.dy) {
        // A pass that has no column in the picture writes nothing, not even filter bytes. In a
        // picture one pixel wide the second pass, starting at column 4, would otherwise leave a
        // stray byte per row.
        if (pass.x >= layout.width) {
            return;
        }
        raw += '\0';
        int bits = 0;
        uint32_t packed = 0;
        for (uint32_t x = pass.x; x < layout.width; x += pass.dx) {
            for (int c = 0; c < channels; ++c) {
                // at() throws when there are fewer than width x height x channels samples,
                // whatever the pass.
                const uint16_t sample = samples.at((static_cast<size_t>(y) * layout.width + x) * channels + c);
                if (layout.bitDepth == 16) {
                    raw += static_cast<char>(sample >> 8);
                    raw += static_cast<char>(sample & 0xFF);
                    continue;
                }
                // A sample must fit its bit depth, or its upper bits spill into the one before. At
                // depth 2 the samples 1, 2, 3, 0 become 01 10 11 00, the byte 0x6C.
                packed = packed << layout.bitDepth | sample;
                bits += layout.bitDepth;
                while (bits >= 8) {
                    bits -= 8;
                    raw += static_cast<char>(packed >> bits & 0xFF);
                }
            }
        }
        // Each row starts on a byte boundary, so a started byte is filled with zeros on the right:
        // the one-bit samples 1, 0, 1 end as 0xA0.
        if (bits > 0) {
            raw += static_cast<char>(packed << (8 - bits) & 0xFF);
        }
    }
}

// Compresses in a single call. Positive window bits give a zlib stream with header and checksum,
// negative ones bare deflate blocks that can be joined.
std::string deflated(const std::string& raw, int windowBits, int flush) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("Couldn't start deflate");
    }
    std::string out(deflateBound(&stream, raw.size()) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, flush);
    out.resize(out.size() - stream.avail_out);
    // The stream is released before the result is checked, so that the throw below does not leak
    // it.
    deflateEnd(&stream);
    // Finishing reports the end of the stream, whereas a flush leaves it open and reports plain
    // success.
    if (result != (flush == Z_FINISH ? Z_STREAM_END : Z_OK)) {
        throw std::runtime_error("Couldn't deflate");
    }
    return out;
}

} // namespace

int PngLayout::channels() const {
    switch (color) {
    case PngColor::RGB:
        return 3;
    case PngColor::GRAY_ALPHA:
        return 2;
    case PngColor::RGBA:
        return 4;
    default:
        return 1;
    }
}

std::string pngChunk(const std::string& type, const std::string& data) {
    std::string chunk;
    putBigEndian(chunk, static_cast<uint32_t>(data.size()));
    chunk += type + data;
    // The checksum leaves out the four length bytes at the front.
    const auto* typeAndData = reinterpret_cast<const Bytef*>(chunk.data() + 4);
    putBigEndian(chunk, static_cast<uint32_t>(crc32(0, typeAndData, static_cast<uInt>(type.size() + data.size()))));
    return chunk;
}

std::string pngHeader(const PngLayout& layout) {
    std::string header;
    putBigEndian(header, layout.width);
    putBigEndian(header, layout.height);
    header += static_cast<char>(layout.bitDepth);
    header += static_cast<char>(layout.color);
    header += std::string(2, '\0'); // deflate, adaptive filtering
    header += static_cast<char>(layout.interlaced ? 1 : 0);
    return "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", header);
}

std::string pngEnd() {
    return pngChunk("IEND", "");
}

std::string pngScanlines(const PngLayout& layout, const std::vector<uint16_t>& samples) {
    std::string raw;
    if (!layout.interlaced) {
        appendRows(raw, layout, samples, WHOLE);
    } else {
        for (const Pass& pass : ADAM7) {
            appendRows(raw, layout, samples, pass);
        }
    }
    return raw;
}

std::string zlibOf(const std::string& raw) {
    return deflated(raw, MAX_WBITS, Z_FINISH);
}

std::string zlibOfZeros(uint64_t size) {
    // After a full flush deflate starts afresh at a byte boundary, so one block of zeros may be
    // repeated; an empty final block and the checksum of the zeros close the stream.
    constexpr uint64_t BLOCK = 1 << 20;
    // Negative window bits leave out the zlib header and checksum, which may stand only once
    // around all the blocks and are added by hand.
    const std::string block = deflated(std::string(BLOCK, '\0'), -MAX_WBITS, Z_FULL_FLUSH);
    std::string data = "\x78\xDA";
    data.reserve(size / BLOCK * block.size() + 1024);
    for (uint64_t left = size; left > 0;) {
        if (left >= BLOCK) {
            data += block;
            left -= BLOCK;
        } else {
            data += deflated(std::string(left, '\0'), -MAX_WBITS, Z_FULL_FLUSH);
            left = 0;
        }
    }
    data += std::string("\x03\x00", 2);
    // Adler-32 keeps two sums. Zeros leave the first at 1, and the second grows by that 1 per
    // byte, so it is the size modulo 65521: 65522 zeros give 0x00010001.
    putBigEndian(data, static_cast<uint32_t>(size % 65521) << 16 | 1);
    return data;
}

std::string pngFile(const PngLayout& layout, const std::vector<uint16_t>& samples, const std::string& before,
                    const std::string& after) {
    return pngHeader(layout) + before + pngChunk("IDAT", zlibOf(pngScanlines(layout, samples))) + after + pngEnd();
}

std::string inflatingPng(uint32_t width, uint32_t height, uint64_t inflated) {
    return pngHeader({width, height, PngColor::RGBA, 8, false}) + pngChunk("IDAT", zlibOfZeros(inflated)) + pngEnd();
}

std::string headerOnlyPng(uint32_t width, uint32_t height) {
    // A filter byte and the bits rounded up to bytes: a width of 22000 gives 1 + 2750 = 2751
    // bytes. Eight rows are written whatever the height.
    const size_t rowBytes = 1 + (width + 7) / 8;
    return pngHeader({width, height, PngColor::GRAY, 1, false}) +
           pngChunk("IDAT", zlibOf(std::string(8 * rowBytes, '\0'))) + pngEnd();
}

} // namespace test

/*
 * Two independent writers turn a layout and pixel values into an image file held in a string. The
 * BMP writer builds header and rows separately and joins them last, because the 14 bytes in front
 * of them state the total size. The GIF writer has giflib push its output into the string through
 * a callback and checks the result of each writing step.
 */
#include "libimg/support/BitmapBuilders.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <gif_lib.h>

namespace test {

namespace {

// Appends the lowest bytes first and drops those above size: 0x1234 in two bytes becomes 34 12.
void putLittleEndian(std::string& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

} // namespace

std::string bmpFile(const BmpLayout& layout, const std::vector<uint32_t>& values) {
    const bool core = layout.headerSize == 12;
    // With a 40-byte header the masks form a block of their own before the palette. The longer
    // headers contain them, so counting them again would move the pixel offset.
    const bool fieldsAfterHeader = layout.headerSize == 40 && layout.compression == 3;
    const size_t paletteSize = layout.palette.size() * (core ? 3 : 4);
    // Where the pixels start: 14 + 40 = 54 without a palette, 70 with four colours of four bytes.
    const uint32_t offset = static_cast<uint32_t>(14 + layout.headerSize + (fieldsAfterHeader ? 12 : 0) + paletteSize);

    std::string header;
    putLittleEndian(header, layout.headerSize, 4);
    if (core) {
        putLittleEndian(header, static_cast<uint32_t>(layout.width), 2);
        putLittleEndian(header, static_cast<uint32_t>(layout.height), 2);
        putLittleEndian(header, 1, 2);
        putLittleEndian(header, static_cast<uint32_t>(layout.bitsPerPixel), 2);
    } else {
        putLittleEndian(header, static_cast<uint32_t>(layout.width), 4);
        // A negative height marks rows stored from the top: -2 is written as FE FF FF FF.
        putLittleEndian(header, static_cast<uint32_t>(layout.topDown ? -layout.height : layout.height), 4);
        putLittleEndian(header, 1, 2);
        putLittleEndian(header, static_cast<uint32_t>(layout.bitsPerPixel), 2);
        putLittleEndian(header, layout.compression, 4);
        putLittleEndian(header, 0, 4);    // image size
        putLittleEndian(header, 2835, 4); // 72 dpi
        putLittleEndian(header, 2835, 4);
        putLittleEndian(header, static_cast<uint32_t>(layout.palette.size()), 4);
        putLittleEndian(header, 0, 4); // important colours
        if (layout.headerSize > 40) {
            for (size_t i = 0; i < 4; ++i) {
                // Masks not given become zero here, whereas the block after a 40-byte header needs
                // three and at() throws without them.
                putLittleEndian(header, i < layout.masks.size() ? layout.masks[i] : 0, 4);
            }
        }
        // The fields so far fill 40 bytes, or 56 with the masks, so this adds something just for
        // larger headers, such as 52 zero bytes for 108.
        header.resize(layout.headerSize, '\0'); // colour space, white point, ...
    }
    if (fieldsAfterHeader) {
        for (size_t i = 0; i < 3; ++i) {
            putLittleEndian(header, layout.masks.at(i), 4);
        }
    }
    for (const uint32_t color : layout.palette) {
        putLittleEndian(header, color, core ? 3 : 4);
    }

    std::string rows;
    const int bits = layout.bitsPerPixel;
    for (int r = 0; r < layout.height; ++r) {
        // Of three rows stored bottom-up, 2 is written first, then 1 and 0.
        const int y = layout.topDown ? r : layout.height - 1 - r;
        std::string row;
        uint32_t packed = 0;
        int packedBits = 0;
        for (int x = 0; x < layout.width; ++x) {
            const uint32_t value = values.at(static_cast<size_t>(y) * layout.width + x);
            if (bits >= 16) {
                putLittleEndian(row, value, bits / 8);
                continue;
            }
            // The leftmost pixel ends in the highest bits: the 4-bit values 1 and 2 give 0x12. A
            // value must fit its bits, or it would run into the pixel before it.
            packed = packed << bits | value;
            packedBits += bits;
            if (packedBits == 8) {
                row += static_cast<char>(packed);
                packed = 0;
                packedBits = 0;
            }
        }
        if (packedBits > 0) {
            // A last byte that is not full is moved to the high end: the 1-bit pixels 1, 0, 1 give
            // 0xA0.
            row += static_cast<char>(packed << (8 - packedBits));
        }
        // Rounds up to a multiple of four: 5 bytes become 8, and 8 stay 8.
        row.resize((row.size() + 3) / 4 * 4, '\0');
        rows += row;
    }

    std::string file = "BM";
    putLittleEndian(file, static_cast<uint32_t>(14 + header.size() + rows.size()), 4);
    putLittleEndian(file, 0, 4);
    putLittleEndian(file, offset, 4);
    return file + header + rows;
}

namespace {

// UserData is the string handed to EGifOpen. giflib takes a count other than size as a failed
// write.
int append(GifFileType* gif, const GifByteType* bytes, int size) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), size);
    return size;
}

// Builds a giflib colour map that the caller frees, or none for an empty list.
ColorMapObject* colorMap(const std::vector<uint32_t>& colors) {
    if (colors.empty()) {
        return nullptr;
    }
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colors.size()), nullptr);
    if (!map) {
        throw std::invalid_argument("GIF writer: a colour table of another size than a power of two");
    }
    for (size_t i = 0; i < colors.size(); ++i) {
        map->Colors[i] = {static_cast<GifByteType>(colors[i] >> 16), static_cast<GifByteType>(colors[i] >> 8),
                          static_cast<GifByteType>(colors[i])};
    }
    return map;
}

void check(int result, const char* step) {
    if (result != GIF_OK) {
        throw std::runtime_error(std::string("GIF writer: ") + step);
    }
}

} // namespace

std::string gifFile(const GifLayout& layout, const std::vector<uint8_t>& indices) {
    const GifFrame& frame = layout.frame;
    // giflib reads the lines through a bare pointer, so a wrong count has to be caught before
    // that.
    if (indices.size() != static_cast<size_t>(frame.width) * frame.height) {
        throw std::invalid_argument("GIF writer: indices of another size");
    }
    std::string file;
    int error = 0;
    GifFileType* gif = EGifOpen(&file, append, &error);
    if (!gif) {
        throw std::runtime_error("GIF writer: can't start");
    }
    // giflib makes its own copies of these maps, so they remain to be freed here, and freeing a
    // null map does nothing.
    ColorMapObject* screenColors = colorMap(layout.colors);
    ColorMapObject* frameColors = colorMap(frame.colors);
    try {
        EGifSetGifVersion(gif, true);
        check(EGifPutScreenDesc(gif, layout.width, layout.height, 8, layout.background, screenColors), "screen");
        if (layout.transparent >= 0) {
            // The first byte says that a transparent index follows, the two zeros are the delay,
            // and the last byte is the index. The block applies to the frame after it, so it has
            // to come before the image description.
            const GifByteType control[] = {0x01, 0, 0, static_cast<GifByteType>(layout.transparent)};
            check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof control, control), "control");
        }
        check(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced, frameColors),
              "frame");
        // An interlaced frame is written pass by pass.
        std::vector<int> rows;
        if (frame.interlaced) {
            // giflib writes lines in the order it gets them. For a height of 10 that is 0, 8, then
            // 4, then 2, 6, then 1, 3, 5, 7, 9.
            for (const auto& [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
                for (int y = first; y < frame.height; y += step) {
                    rows.push_back(y);
                }
            }
        } else {
            for (int y = 0; y < frame.height; ++y) {
                rows.push_back(y);
            }
        }
        for (const int y : rows) {
            auto* line = const_cast<GifPixelType*>(indices.data() + static_cast<size_t>(y) * frame.width);
            check(EGifPutLine(gif, line, frame.width), "line");
        }
    } catch (...) {
        // The result of closing is ignored here, so that the caller gets the first failure.
        EGifCloseFile(gif, &error);
        GifFreeMapObject(screenColors);
        GifFreeMapObject(frameColors);
        throw;
    }
    check(EGifCloseFile(gif, &error), "end");
    GifFreeMapObject(screenColors);
    GifFreeMapObject(frameColors);
    return file;
}

} // namespace test

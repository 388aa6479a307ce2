// GIF decoding through giflib's record reader, which reports errors by return codes.
#include "libimg/GifDecoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gif_lib.h>

namespace img {

namespace {

// Closes the decoder on every way out of decode, including the exceptions that check and the
// target throw. The close result is dropped, as the pixels do not depend on it.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

using Gif = std::unique_ptr<GifFileType, GifCloser>;

// The callback through which giflib pulls its bytes. UserData is the input pointer that decode
// hands to DGifOpen, and a count below size makes giflib report a failed read. Being noexcept, it
// lets no exception unwind through giflib's C frames.
int readInput(GifFileType* gif, GifByteType* buffer, int size) noexcept {
    auto& input = *static_cast<PictureInput*>(gif->UserData);
    return static_cast<int>(input.read(buffer, static_cast<size_t>(size)));
}

// GifErrorString returns null for a code it does not know; the number is then reported instead.
[[noreturn]] void throwError(int error) {
    const char* reason = GifErrorString(error);
    throw std::runtime_error(reason ? reason : "GIF error " + std::to_string(error));
}

// Wraps each giflib call made after opening: the return value tells only success or failure, while
// the reason lies in the handle's Error field.
void check(const Gif& gif, int result) {
    if (result != GIF_OK) {
        throwError(gif->Error);
    }
}

// The transparent index of a graphic control block, or -1.
int transparencyOf(const GifByteType* block) {
    // giflib puts the length before the data, so the flags are at 1 and the index at 4. The block
    // 04 01 00 00 07 gives 7; with the flag bit clear it gives -1.
    constexpr int SIZE = 4;
    if (block[0] != SIZE) {
        return -1;
    }
    return (block[1] & 0x01) != 0 ? block[4] : -1;
}

uint32_t colorOf(const GifColorType& color) {
    // Red 0x12, green 0x34 and blue 0x56 give 0xFF123456. The opaque alpha keeps even black
    // different from 0, which decode takes as "leave the pixel".
    return 0xFF000000 | uint32_t{color.Red} << 16 | uint32_t{color.Green} << 8 | color.Blue;
}

// Row after row in the order of the file: interlaced frames come in four passes.
std::vector<int> rowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(static_cast<size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) {
            rows.push_back(y);
        }
        return rows;
    }
    // Ten rows come as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9, so each row appears exactly
    // once.
    constexpr int FIRST[] = {0, 4, 2, 1};
    constexpr int STEP[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = FIRST[pass]; y < height; y += STEP[pass]) {
            rows.push_back(y);
        }
    }
    return rows;
}

} // namespace

bool GifDecoder::hasSignature(const uint8_t* data, size_t size) {
    // The size is tested first, so that memcmp never reads past a short buffer.
    return size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0);
}

void GifDecoder::decode(PictureInput& input, const DecodeTarget& target) {
    int error = 0;
    // Opening already reads the header and the screen descriptor, so the size is known before any
    // record is read.
    const Gif gif(DGifOpen(&input, readInput, &error));
    if (!gif) {
        throwError(error);
    }
    const int width = gif->SWidth;
    const int height = gif->SHeight;
    uint32_t* pixels = target(width, height);
    // What no frame covers is transparent black.
    std::fill_n(pixels, size_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height), 0);

    // The last graphic control block before the image decides; one without the flag sets this back
    // to -1.
    int transparent = -1;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        check(gif, DGifGetRecordType(gif.get(), &record));
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            check(gif, DGifGetExtension(gif.get(), &code, &block));
            if (code == GRAPHICS_EXT_FUNC_CODE && block) {
                transparent = transparencyOf(block);
            }
            // The remaining sub-blocks have to be consumed, up to the null that ends them, before
            // the next record type can be read.
            while (block) {
                check(gif, DGifGetExtensionNext(gif.get(), &block));
            }
        } else if (record == IMAGE_DESC_RECORD_TYPE) {
            break;
        } else if (record == TERMINATE_RECORD_TYPE) {
            throw std::runtime_error("No image in the GIF file");
        } else {
            throwError(D_GIF_ERR_WRONG_RECORD);
        }
    }

    // Reads the frame's position, size and own colour table, which the lines below rely on.
    check(gif, DGifGetImageDesc(gif.get()));
    const GifImageDesc& frame = gif->Image;
    // Rows are written straight into the target's buffer, so this check keeps those writes inside
    // it. On a screen 100 wide, a frame at 90 with width 20 would end at 110 and is refused.
    if (frame.Left < 0 || frame.Top < 0 || frame.Width < 0 || frame.Height < 0 || frame.Left + frame.Width > width ||
        frame.Top + frame.Height > height) {
        throw std::runtime_error("Corrupt GIF: frame outside the screen");
    }
    // The frame's own table takes precedence over the one for the whole screen.
    const ColorMapObject* colors = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!colors) {
        throwError(D_GIF_ERR_NO_COLOR_MAP);
    }
    // Indices beyond the colour table, like the transparent one, leave the pixel as it was.
    uint32_t table[256] = {};
    for (int i = 0; i < std::min(colors->ColorCount, 256); ++i) {
        table[i] = colorOf(colors->Colors[i]);
    }
    if (transparent >= 0) {
        // The index came from a single byte, so it fits the 256 entries even when the colour table
        // is shorter.
        table[transparent] = 0;
    }

    if (frame.Width > 0) {
        std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
        // giflib delivers lines in file order, so y says where each one belongs within the frame.
        for (const int y : rowOrder(frame.Height, frame.Interlace)) {
            check(gif, DGifGetLine(gif.get(), line.data(), frame.Width));
            uint32_t* row = pixels + size_t{static_cast<uint32_t>(frame.Top + y)} * width + frame.Left;
            for (int x = 0; x < frame.Width; ++x) {
                if (const uint32_t color = table[line[x]]) {
                    row[x] = color;
                }
            }
        }
    }

    // The background colour, opaque, around the frame, but for the first entry of the table.
    const int background = gif->SBackGroundColor;
    if (background > 0 && (frame.Width < width || frame.Height < height)) {
        const ColorMapObject* screenColors = gif->SColorMap;
        // An index outside the screen's table, or a missing table, gives opaque black.
        const uint32_t color = screenColors && background < screenColors->ColorCount
                                   ? colorOf(screenColors->Colors[background])
                                   : 0xFF000000;
        for (int y = 0; y < height; ++y) {
            const bool inFrame = y >= frame.Top && y < frame.Top + frame.Height;
            for (int x = 0; x < width; ++x) {
                if (!inFrame || x < frame.Left || x >= frame.Left + frame.Width) {
                    pixels[size_t{static_cast<uint32_t>(y)} * width + x] = color;
                }
            }
        }
    }
}

} // namespace img

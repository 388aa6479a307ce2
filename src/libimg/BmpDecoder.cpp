/*
 * Decodes a bitmap in one forward pass over the input into 0xAARRGGBB pixels. The header becomes a
 * Layout, the target supplies the pixel memory for its size, then the palette, if there is one,
 * and the rows are read in file order. The Reader counts the bytes consumed, which is how the
 * palette's length and the gap before the pixels are found. Any violation ends in a
 * std::runtime_error, by which time some rows may already be written.
 */
#include "libimg/BmpDecoder.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace img {

namespace {

constexpr size_t FILE_HEADER_SIZE = 14;
// The header versions are told apart by the size they report, which includes the four bytes of the
// size field itself.
constexpr uint32_t CORE_HEADER = 12; // OS/2
constexpr uint32_t INFO_HEADER = 40;
constexpr uint32_t V3_HEADER = 56;
constexpr uint32_t V4_HEADER = 108;
constexpr uint32_t V5_HEADER = 124;

constexpr uint32_t UNCOMPRESSED = 0;
constexpr uint32_t BIT_FIELDS = 3;

// Returns 32 bits so that le32 can shift the upper half by 16 without overflowing an int.
uint32_t le16(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8;
}

uint32_t le32(const uint8_t* bytes) {
    return le16(bytes) | le16(bytes + 2) << 16;
}

[[noreturn]] void corrupt(const char* reason) {
    throw std::runtime_error(reason);
}

// Reads exactly what is asked for, or fails the picture.
class Reader {
public:
    explicit Reader(PictureInput& input) : input(input) {}

    void read(uint8_t* to, size_t size) {
        if (input.read(to, size) != size) {
            corrupt(input.failed() ? "can't fread" : "Not enough image data");
        }
        position += size;
    }

    // Returns how many bytes there were.
    size_t readUpTo(uint8_t* to, size_t size) {
        const size_t length = input.read(to, size);
        if (input.failed()) {
            corrupt("can't fread");
        }
        position += length;
        return length;
    }

    // Moves forward only, so whatever lies before the offset must have been read already. An
    // offset equal to the position skips nothing.
    void skipTo(uint64_t offset) {
        if (offset < position) {
            corrupt("Corrupt BMP: pixels inside the header");
        }
        for (uint64_t left = offset - position; left > 0;) {
            const uint8_t* piece = nullptr;
            // The input may hand out less than asked for, hence the loop. The cap matters where
            // size_t is narrower than 64 bits.
            const size_t length = input.next(piece, static_cast<size_t>(std::min<uint64_t>(left, SIZE_MAX)));
            if (length == 0) {
                corrupt(input.failed() ? "can't fread" : "Not enough image data");
            }
            left -= length;
        }
        position = offset;
    }

    uint64_t offset() const { return position; }

private:
    PictureInput& input;
    uint64_t position = 0;
};

int bitCount(uint32_t mask) {
    return __builtin_popcount(mask);
}

// The number of the highest bit and one, 0 without any.
int bitWidth(uint32_t mask) {
    // __builtin_clz is undefined for 0.
    return mask == 0 ? 0 : 32 - __builtin_clz(mask);
}

// A channel of a bit-field pixel to 8 bits, its highest bit on top and its lower bits repeated
// below, as the bit fields' own decoders widen them.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // A negative shift means the mask ends below bit 7 and its value has to move up: 0x001F gives
    // 5 - 8 = -3, 0x7C00 gives 15 - 8 = 7.
    explicit Channel(uint32_t mask) : mask(mask), shift(bitWidth(mask) - 8), bits(bitCount(mask)) {}

    uint32_t of(uint32_t value) const {
        // Indexed by the number of mask bits, so a mask may have 8 at most; readLayout ensures
        // that. The multiplier puts copies of the value side by side and DOWN drops the surplus
        // low bits. With five bits, 16 * 0x21 = 528, and 528 >> 2 = 132; the full value 31 gives
        // 1023 >> 2 = 255. An empty mask yields 0.
        static constexpr uint32_t MULTIPLIER[] = {0, 0xFF, 0x55, 0x49, 0x11, 0x21, 0x41, 0x81, 0x01};
        static constexpr int DOWN[] = {0, 0, 0, 1, 0, 2, 4, 6, 0};
        value &= mask;
        value = shift < 0 ? value << -shift : value >> shift;
        value >>= 8 - bits;
        return value * MULTIPLIER[bits] >> DOWN[bits];
    }
};

struct Layout {
    int64_t width = 0;
    int64_t height = 0;
    bool topDown = false;
    uint32_t headerSize = 0;
    int bitsPerPixel = 0;
    uint32_t compression = UNCOMPRESSED;
    uint32_t masks[4] = {}; // red, green, blue, alpha
    uint32_t pixelOffset = 0;
};

Layout readLayout(Reader& reader) {
    uint8_t header[FILE_HEADER_SIZE + V5_HEADER];
    // Reads four bytes past the file header, the size field, because it tells how much header is
    // left.
    reader.read(header, FILE_HEADER_SIZE + 4);
    Layout layout;
    layout.pixelOffset = le32(header + 10);
    layout.headerSize = le32(header + 14);
    const uint32_t size = layout.headerSize;
    if (size != CORE_HEADER && size != INFO_HEADER && size != V3_HEADER && size != V4_HEADER && size != V5_HEADER) {
        corrupt("Unsupported BMP header");
    }
    const uint8_t* info = header + FILE_HEADER_SIZE;
    // The sizes accepted above keep this within the buffer, whose info part has room for the
    // largest header.
    reader.read(header + FILE_HEADER_SIZE + 4, size - 4);
    int planes = 0;
    // This header has 16-bit unsigned sides and no compression field, so its rows are bottom-up
    // and uncompressed.
    if (size == CORE_HEADER) {
        layout.width = le16(info + 4);
        layout.height = le16(info + 6);
        planes = static_cast<int>(le16(info + 8));
        layout.bitsPerPixel = static_cast<int>(le16(info + 10));
    } else {
        layout.width = static_cast<int32_t>(le32(info + 4));
        const auto height = static_cast<int32_t>(le32(info + 8));
        layout.topDown = height < 0;
        // Widened first, since the lowest 32-bit value has no positive counterpart. It becomes
        // 2147483648 here and fails the size check below.
        layout.height = std::abs(int64_t{height});
        planes = static_cast<int>(le16(info + 12));
        layout.bitsPerPixel = static_cast<int>(le16(info + 14));
        layout.compression = le32(info + 16);
    }
    if (planes != 1) {
        corrupt("Corrupt BMP: more than one plane");
    }
    const int bits = layout.bitsPerPixel;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        corrupt("Unsupported BMP depth");
    }
    if (layout.compression != UNCOMPRESSED && (layout.compression != BIT_FIELDS || (bits != 16 && bits != 32))) {
        corrupt("Unsupported BMP compression");
    }
    if (layout.width <= 0 || layout.height <= 0 || layout.width > INT_MAX || layout.height > INT_MAX) {
        corrupt("Invalid BMP size");
    }

    uint32_t* masks = layout.masks;
    if (layout.compression == BIT_FIELDS) {
        if (size == INFO_HEADER) {
            // The three masks follow the header.
            uint8_t fields[12];
            // Reading them through the reader moves its position too, so the palette or pixel
            // offset is measured from behind the masks. The alpha mask stays 0.
            reader.read(fields, sizeof fields);
            masks[0] = le32(fields);
            masks[1] = le32(fields + 4);
            masks[2] = le32(fields + 8);
        } else {
            for (int i = 0; i < 4; ++i) {
                // The smallest header to get here has 56 bytes, just enough for four masks from
                // byte 40.
                masks[i] = le32(info + 40 + 4 * i);
            }
        }
        // Alpha may be missing: decodeRow then makes the pixels opaque.
        if (masks[0] == 0 || masks[1] == 0 || masks[2] == 0 || (masks[0] == masks[1] && masks[1] == masks[2])) {
            corrupt("Corrupt BMP: bad bit fields");
        }
        for (int i = 0; i < 4; ++i) {
            if (bitCount(masks[i]) > 8) {
                corrupt("Unsupported BMP bit fields");
            }
        }
    } else if (bits == 16) {
        // Five bits a channel; the top bit belongs to none, and without an alpha mask the pixels
        // are opaque.
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (bits == 32) {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
        // Provisional: decode makes the picture opaque if this byte turns out to be 0 in every
        // pixel.
        masks[3] = 0xFF000000;
    }
    return layout;
}

using Palette = std::array<uint32_t, 256>;

// What lies between the header and the pixels, up to 256 entries of blue, green, red (and one
// unused byte but in the OS/2 header). Indices beyond it are opaque black.
Palette readPalette(Reader& reader, const Layout& layout) {
    const uint64_t entrySize = layout.headerSize == CORE_HEADER ? 3 : 4;
    if (layout.pixelOffset < reader.offset() + entrySize) {
        corrupt("Corrupt BMP: no palette");
    }
    // With a 40-byte header and pixels at 1078, (1078 - 54) / 4 = 256 entries. The limit keeps the
    // read inside the buffer; decode skips anything left before the pixels.
    const size_t entries = std::min<uint64_t>((layout.pixelOffset - reader.offset()) / entrySize, 256);
    uint8_t bytes[256 * 4];
    reader.read(bytes, entries * entrySize);
    Palette palette;
    palette.fill(0xFF000000);
    for (size_t i = 0; i < entries; ++i) {
        const uint8_t* entry = bytes + i * entrySize;
        palette[i] = 0xFF000000 | uint32_t{entry[2]} << 16 | uint32_t{entry[1]} << 8 | entry[0];
    }
    return palette;
}

// Converts one row from the file into one row of pixels. Only the 16 and 32-bit case uses the
// channels and collects alpha bits in alphas, which decode carries from row to row.
void decodeRow(const uint8_t* bytes, uint32_t* row, const Layout& layout, const Palette& palette,
               const Channel* channels, uint32_t& alphas) {
    const auto width = static_cast<size_t>(layout.width);
    switch (layout.bitsPerPixel) {
    case 1:
    case 4:
    case 8: {
        const int bits = layout.bitsPerPixel;
        const int perByte = 8 / bits;
        const uint32_t indexMask = (1u << bits) - 1;
        for (size_t x = 0; x < width; ++x) {
            // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1
            // by 0. An index has at most 8 bits, so it stays within the 256 palette entries.
            const int shift = 8 - bits * (1 + static_cast<int>(x % perByte));
            row[x] = palette[bytes[x / perByte] >> shift & indexMask];
        }
        break;
    }
    case 24:
        for (size_t x = 0; x < width; ++x, bytes += 3) {
            row[x] = 0xFF000000 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[1]} << 8 | bytes[0];
        }
        break;
    default: {
        const bool wide = layout.bitsPerPixel == 32;
        for (size_t x = 0; x < width; ++x) {
            const uint32_t value = wide ? le32(bytes + 4 * x) : le16(bytes + 2 * x);
            const uint32_t alpha = channels[3].mask ? channels[3].of(value) : 0xFF;
            alphas |= alpha;
            row[x] = alpha << 24 | channels[0].of(value) << 16 | channels[1].of(value) << 8 | channels[2].of(value);
        }
        break;
    }
    }
}

} // namespace

bool BmpDecoder::hasSignature(const uint8_t* data, size_t size) {
    return size >= 2 && data[0] == 'B' && data[1] == 'M';
}

void BmpDecoder::decode(PictureInput& input, const DecodeTarget& target) {
    Reader reader(input);
    const Layout layout = readLayout(reader);
    const auto width = static_cast<int>(layout.width);
    const auto height = static_cast<int>(layout.height);
    // The target must return room for width * height pixels; the loops below write all of them.
    uint32_t* pixels = target(width, height);

    Palette palette{};
    if (layout.bitsPerPixel <= 8) {
        // Has to come before skipTo, which would run past the palette.
        palette = readPalette(reader, layout);
    }
    reader.skipTo(layout.pixelOffset);

    const Channel channels[] = {Channel(layout.masks[0]), Channel(layout.masks[1]), Channel(layout.masks[2]),
                                Channel(layout.masks[3])};
    // In 64 bits, as the largest width times 32 does not fit into 32. Rows are padded to four
    // bytes: 3 pixels of 24 bits are 72 bits, so 9 bytes are used and the stride is 12.
    const uint64_t rowBits = uint64_t{static_cast<uint32_t>(width)} * layout.bitsPerPixel;
    const auto used = static_cast<size_t>((rowBits + 7) / 8);
    const auto stride = static_cast<size_t>((rowBits + 31) / 32 * 4);
    std::vector<uint8_t> bytes(stride);
    uint32_t alphas = 0;
    for (int r = 0; r < height; ++r) {
        // Writers may leave out the padding of the last row.
        if (reader.readUpTo(bytes.data(), stride) < (r + 1 < height ? stride : used)) {
            corrupt("Not enough image data");
        }
        // Bottom-up files start with the lowest row: of three rows, the first one read goes to y =
        // 2.
        const int y = layout.topDown ? r : height - 1 - r;
        decodeRow(bytes.data(), pixels + size_t{static_cast<uint32_t>(y)} * width, layout, palette, channels, alphas);
    }

    // Most 32-bit bitmaps without bit fields leave the fourth byte 0: they are opaque.
    if (layout.bitsPerPixel == 32 && layout.compression == UNCOMPRESSED && alphas == 0) {
        for (size_t i = 0; i < size_t{static_cast<uint32_t>(width)} * height; ++i) {
            pixels[i] |= 0xFF000000;
        }
    }
}

} // namespace img

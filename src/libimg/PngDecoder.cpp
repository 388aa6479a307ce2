// PNG decoding through libpng's progressive reader.
#include "libimg/PngDecoder.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace img {

// libpng reports errors by longjmp. Everything its C frames call back into is noexcept and holds
// nothing with a destructor where a longjmp may pass; what the target throws waits in `refusal`.
struct PngDecoder::State {
    ~State() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }

    Target target;
    png_structp png = nullptr;
    png_infop info = nullptr;
    uint32_t* pixels = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool interlaced = false;
    uint64_t rowsExpected = 0;
    uint64_t rowsRead = 0;
    bool complete = false;
    bool failed = false;
    // Up to the first image data, feed walks the chunks itself, so that libpng sees only those it
    // needs: passLeft bytes go to libpng, skipLeft bytes are passed over, and a chunk's length and
    // type wait in chunkHeader until they are whole.
    bool inImageData = false;
    uint64_t passLeft = SIGNATURE_SIZE;
    uint64_t skipLeft = 0;
    uint8_t chunkHeader[8] = {};
    size_t chunkHeaderLength = 0;
    char reason[160] = "";
    std::exception_ptr refusal;
};

namespace {

using State = PngDecoder::State;

State& stateOf(png_structp png) {
    return *static_cast<State*>(png_get_error_ptr(png));
}

[[noreturn]] void fail(png_structp png, const char* message) noexcept {
    State& state = stateOf(png);
    if (!state.failed) {
        std::snprintf(state.reason, sizeof state.reason, "%s", message);
        state.failed = true;
    }
    png_longjmp(png, 1);
}

[[noreturn]] void PNGCBAPI onError(png_structp png, png_const_charp message) noexcept {
    fail(png, message);
}

// libpng warns about what it goes on without, such as a transparency chunk with a bad checksum.
void PNGCBAPI onWarning(png_structp /*png*/, png_const_charp /*message*/) noexcept {}

uint64_t rowsToRead(png_uint_32 width, png_uint_32 height, bool interlaced) {
    if (!interlaced) {
        return height;
    }
    // A pass without columns or rows is not in the file.
    uint64_t rows = 0;
    for (int pass = 0; pass < 7; ++pass) {
        if (PNG_PASS_COLS(width, pass) != 0) {
            rows += PNG_PASS_ROWS(height, pass);
        }
    }
    return rows;
}

uint32_t* askTarget(State& state, int width, int height) noexcept {
    try {
        return state.target(width, height);
    } catch (...) {
        state.refusal = std::current_exception();
        return nullptr;
    }
}

void PNGCBAPI onInfo(png_structp png, png_infop info) noexcept {
    State& state = stateOf(png);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);

    // Every colour type and depth becomes 8-bit B, G, R, A, which is 0xAARRGGBB in memory: the
    // high byte of 16-bit samples, low grey depths scaled up, palette and tRNS turned into alpha.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_read_update_info(png, info);
    // libpng's own limit of a million rows and columns keeps the size within int.
    if (png_get_rowbytes(png, info) != size_t{width} * 4 || width > INT32_MAX || height > INT32_MAX) {
        fail(png, "Unexpected row layout");
    }

    state.pixels = askTarget(state, static_cast<int>(width), static_cast<int>(height));
    if (!state.pixels) {
        fail(png, "Picture refused");
    }
    state.width = width;
    state.height = height;
    state.interlaced = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7;
    state.rowsExpected = rowsToRead(width, height, state.interlaced);
}

// An interlaced picture comes pass by pass, each a smaller picture of every so many pixels; its
// rows are spread out here, so that every row that libpng hands over is one of the file's own.
void PNGCBAPI onRow(png_structp png, png_bytep row, png_uint_32 rowNumber, int pass) noexcept {
    State& state = stateOf(png);
    if (!row) {
        fail(png, "Too many rows");
    }
    if (!state.interlaced) {
        if (rowNumber >= state.height) {
            fail(png, "Too many rows");
        }
        std::memcpy(state.pixels + size_t{rowNumber} * state.width, row, size_t{state.width} * 4);
    } else {
        const png_uint_32 y = PNG_ROW_FROM_PASS_ROW(rowNumber, pass);
        if (pass < 0 || pass > 6 || y >= state.height) {
            fail(png, "Too many rows");
        }
        uint32_t* target = state.pixels + size_t{y} * state.width;
        const png_uint_32 columns = PNG_PASS_COLS(state.width, pass);
        for (png_uint_32 i = 0; i < columns; ++i) {
            std::memcpy(target + PNG_COL_FROM_PASS_COL(i, pass), row + size_t{i} * 4, 4);
        }
    }
    ++state.rowsRead;
    // The picture is complete: libpng is left before it inflates or reads anything more, so that
    // neither what a writer left after the rows nor image data beyond them, however much, counts.
    if (state.rowsRead == state.rowsExpected) {
        state.complete = true;
        png_longjmp(png, 1);
    }
}

// The two frames that libpng may leave by longjmp: nothing in them has a destructor or changes
// after setjmp.
bool configure(png_structp png, State* state) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_progressive_read_fn(png, state, onInfo, onRow, nullptr);
    // Its benign errors are damage to what makes up the pixels, such as a bad checksum of the
    // compressed rows. The chunks that it would refuse for their size alone never reach it (feed).
    png_set_benign_errors(png, 0);
    // Only the chunks that make up the pixels are read; gamma, colour profiles and texts are not.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    return true;
}

bool process(png_structp png, png_infop info, const uint8_t* data, size_t size) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_process_data(png, info, const_cast<png_bytep>(data), size);
    return true;
}

[[noreturn]] void throwFailure(const State& state) {
    if (state.refusal) {
        std::rethrow_exception(state.refusal);
    }
    throw std::runtime_error(state.reason);
}

void pass(State& state, const uint8_t* data, size_t size) {
    if (!process(state.png, state.info, data, size) && !state.complete) {
        throwFailure(state);
    }
}

constexpr size_t CHUNK_HEADER_SIZE = sizeof State::chunkHeader; // length and type
constexpr uint64_t CHUNK_CRC_SIZE = 4;

uint32_t bigEndian32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// libpng keeps a whole chunk in memory before it looks at it, growing its buffer piece by piece,
// and refuses one of over 8 MB. Of the ancillary chunks (a small first letter) the pixels need
// only the transparency.
bool isPassedOver(const uint8_t* type) {
    return (type[0] & 0x20) != 0 && std::memcmp(type, "tRNS", 4) != 0;
}

// Returns how much of the data it took.
size_t takeChunkHeader(State& state, const uint8_t* data, size_t size) {
    const size_t taken = std::min(CHUNK_HEADER_SIZE - state.chunkHeaderLength, size);
    std::memcpy(state.chunkHeader + state.chunkHeaderLength, data, taken);
    state.chunkHeaderLength += taken;
    if (state.chunkHeaderLength < CHUNK_HEADER_SIZE) {
        return taken;
    }
    state.chunkHeaderLength = 0;
    const uint32_t length = bigEndian32(state.chunkHeader);
    const uint8_t* type = state.chunkHeader + 4;
    // libpng words the refusal of a length beyond the format's.
    if (length <= PNG_UINT_31_MAX && isPassedOver(type)) {
        state.skipLeft = length + CHUNK_CRC_SIZE;
        return taken;
    }
    pass(state, state.chunkHeader, CHUNK_HEADER_SIZE);
    state.inImageData = std::memcmp(type, "IDAT", 4) == 0;
    state.passLeft = length + CHUNK_CRC_SIZE;
    return taken;
}

} // namespace

bool PngDecoder::hasSignature(const uint8_t* data, size_t size) {
    return size >= SIGNATURE_SIZE && png_sig_cmp(data, 0, SIGNATURE_SIZE) == 0;
}

PngDecoder::PngDecoder(Target target) : state(std::make_unique<State>()) {
    state->target = std::move(target);
    state->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state.get(), onError, onWarning);
    if (state->png) {
        state->info = png_create_info_struct(state->png);
    }
    if (!state->info || !configure(state->png, state.get())) {
        throw std::runtime_error("Couldn't start the PNG decoder");
    }
}

PngDecoder::~PngDecoder() = default;

void PngDecoder::feed(const uint8_t* data, size_t size) {
    State& s = *state;
    if (s.failed) {
        throwFailure(s);
    }
    while (size > 0 && !s.complete) {
        size_t taken = size;
        if (s.inImageData) {
            pass(s, data, taken);
        } else if (s.passLeft > 0) {
            taken = static_cast<size_t>(std::min<uint64_t>(s.passLeft, size));
            pass(s, data, taken);
            s.passLeft -= taken;
        } else if (s.skipLeft > 0) {
            taken = static_cast<size_t>(std::min<uint64_t>(s.skipLeft, size));
            s.skipLeft -= taken;
        } else {
            taken = takeChunkHeader(s, data, size);
        }
        data += taken;
        size -= taken;
    }
}

bool PngDecoder::isComplete() const {
    return state->complete;
}

void PngDecoder::finish() {
    if (state->failed) {
        throwFailure(*state);
    }
    if (!state->complete) {
        throw std::runtime_error("Not enough image data");
    }
}

} // namespace img

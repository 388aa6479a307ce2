/*
 * Unpacks the embedded font in two stages: base-85 text becomes a compressed byte stream, and the
 * stream is expanded into the font file. The Decompressor runs over the stream token by token,
 * either copying bytes from the input or repeating earlier output, until the end mark, where
 * length and checksum must match. unpackBuiltinFont chains the stages and sizes both buffers.
 */
#include "libimg/BuiltinFont.h"

#include <algorithm>
#include <cstring>

namespace img {

namespace {

constexpr size_t GROUP_CHARACTERS = 5;
constexpr size_t GROUP_BYTES = 4;

constexpr uint8_t MAGIC[] = {0x57, 0xBC, 0, 0, 0, 0, 0, 0};
// The magic, four bytes of output length and four bytes that are not read here.
constexpr size_t HEADER_SIZE = 16;
constexpr uint32_t END_MARK = 0x05FA;
constexpr size_t TRAILER_SIZE = 6; // end mark and checksum

// A token is an opcode byte, a distance and a count, both big-endian and stored less one. Where
// a form has several opcodes, the opcode's excess over the first is the top of the leading field.
struct TokenForm {
    uint8_t firstOpcode;
    uint8_t lastOpcode;
    bool literal; // no distance: the bytes follow the token
    bool countFirst;
    size_t distanceBytes;
    size_t countBytes;
};

// The ranges do not overlap. The longest form, 0x04, takes 1 + 3 + 2 = 6 bytes, which is what the
// loop in run() relies on. No form starts with 0x05, so the end mark cannot be mistaken for a
// token.
constexpr TokenForm TOKEN_FORMS[] = {
    {0x80, 0xFF, false, true, 1, 0},  {0x40, 0x7F, false, false, 1, 1}, {0x20, 0x3F, true, true, 0, 0},
    {0x18, 0x1F, false, false, 2, 1}, {0x10, 0x17, false, false, 2, 2}, {0x08, 0x0F, true, true, 0, 1},
    {0x07, 0x07, true, true, 0, 2},   {0x06, 0x06, false, false, 3, 1}, {0x04, 0x04, false, false, 3, 2},
};

const TokenForm* findForm(uint8_t opcode) {
    for (const TokenForm& form : TOKEN_FORMS) {
        if (opcode >= form.firstOpcode && opcode <= form.lastOpcode) {
            return &form;
        }
    }
    return nullptr;
}

// With a count of 0 the result is top alone, which is how a field stored entirely in the opcode is
// read.
uint32_t bigEndian(const uint8_t* bytes, size_t count, uint32_t top = 0) {
    for (size_t i = 0; i < count; i++) {
        top = top << 8 | bytes[i];
    }
    return top;
}

uint32_t adler32(const uint8_t* bytes, size_t count) {
    constexpr uint32_t MODULUS = 65521;
    uint32_t a = 1;
    uint32_t b = 0;
    for (size_t i = 0; i < count; i++) {
        a = (a + bytes[i]) % MODULUS;
        b = (b + a) % MODULUS;
    }
    return b << 16 | a;
}

class Decompressor {
public:
    Decompressor(const uint8_t* tokens, size_t tokensSize, uint8_t* output, size_t outputSize)
        : input(tokens), inputEnd(tokens + tokensSize), output(output), outputSize(outputSize) {}

    bool run() {
        // No token is longer than the trailer, so this one test keeps every token inside the input.
        while (inputLeft() >= TRAILER_SIZE) {
            if (bigEndian(input, 2) == END_MARK) {
                // The length is compared first, so the checksum only covers bytes that were
                // produced.
                return written == outputSize && bigEndian(input + 2, 4) == adler32(output, outputSize);
            }
            if (!expandToken()) {
                break;
            }
        }
        return false;
    }

private:
    size_t inputLeft() const { return static_cast<size_t>(inputEnd - input); }

    // Undoes the "less one", so no distance or count is ever 0. The bytes 0x19 0x02 0x03 0x04 have
    // an excess of 1: the distance is 0x10203 + 1 = 66052 and the count 4 + 1 = 5.
    size_t readField(size_t bytes, uint32_t top) {
        const size_t value = bigEndian(input, bytes, top) + 1;
        input += bytes;
        return value;
    }

    bool expandToken() {
        const uint8_t opcode = *input++;
        const TokenForm* form = findForm(opcode);
        if (!form) {
            return false;
        }
        const uint32_t excess = opcode - form->firstOpcode;
        // The distance precedes the count in the input, so the order of these two reads matters.
        // For a literal the distance consumes nothing and is ignored.
        const size_t distance = readField(form->distanceBytes, form->countFirst ? 0 : excess);
        const size_t count = readField(form->countBytes, form->countFirst ? excess : 0);
        // Written never exceeds outputSize, so the subtraction cannot wrap.
        if (count > outputSize - written) {
            return false;
        }
        return form->literal ? copyLiteral(count) : repeatOutput(distance, count);
    }

    bool copyLiteral(size_t count) {
        // The test in run() covers the token but not the literal bytes behind it.
        if (count > inputLeft()) {
            return false;
        }
        std::copy_n(input, count, output + written);
        input += count;
        written += count;
        return true;
    }

    bool repeatOutput(size_t distance, size_t count) {
        // The source must lie in output already written. Distance 1 with count 5 repeats the last
        // byte five times.
        if (distance > written) {
            return false;
        }
        // Byte by byte: a run may overlap the bytes it produces.
        for (; count > 0; count--, written++) {
            output[written] = output[written - distance];
        }
        return true;
    }

    const uint8_t* input;
    const uint8_t* inputEnd;
    uint8_t* output;
    size_t outputSize;
    size_t written = 0;
};

// The alphabet starts at '#' and leaves out the backslash.
uint32_t digit85(unsigned char character) {
    // '[' is 91 - 35 = 56, and ']', which follows the gap, is 93 - 36 = 57.
    return character - (character >= '\\' ? '#' + 1 : '#');
}

} // namespace

const char* GetDefaultCompressedFontDataTTFBase85() {
    return proggy_clean_ttf_compressed_data_base85;
}

void Decode85(const unsigned char* src, unsigned char* dst) {
    const size_t groups = std::strlen(reinterpret_cast<const char*>(src)) / GROUP_CHARACTERS;
    for (size_t group = 0; group < groups; group++, src += GROUP_CHARACTERS) {
        uint32_t value = 0;
        // The first character is the least significant digit, so the group is read backwards; the
        // bytes then come out lowest first.
        for (size_t i = GROUP_CHARACTERS; i-- > 0;) {
            value = value * 85 + digit85(src[i]);
        }
        for (size_t i = 0; i < GROUP_BYTES; i++) {
            *dst++ = static_cast<unsigned char>(value >> (8 * i));
        }
    }
}

// Needs at least 12 readable bytes and does not check the magic.
unsigned int stb_decompress_length(const unsigned char* input) {
    return bigEndian(input + sizeof(MAGIC), 4);
}

unsigned int stb_decompress(unsigned char* output, const unsigned char* input, unsigned int length) {
    // The length test comes first, so that a short input is not read past its end.
    if (length < HEADER_SIZE || !std::equal(std::begin(MAGIC), std::end(MAGIC), input)) {
        return 0;
    }
    const unsigned int outputSize = stb_decompress_length(input);
    return Decompressor(input + HEADER_SIZE, length - HEADER_SIZE, output, outputSize).run() ? outputSize : 0;
}

std::vector<uint8_t> unpackBuiltinFont() {
    const char* text = GetDefaultCompressedFontDataTTFBase85();
    std::vector<uint8_t> stream(std::strlen(text) / GROUP_CHARACTERS * GROUP_BYTES);
    Decode85(reinterpret_cast<const unsigned char*>(text), stream.data());

    std::vector<uint8_t> font(stb_decompress_length(stream.data()));
    // A bad stream returns 0 and so leaves an empty vector.
    font.resize(stb_decompress(font.data(), stream.data(), static_cast<unsigned int>(stream.size())));
    return font;
}

} // namespace img

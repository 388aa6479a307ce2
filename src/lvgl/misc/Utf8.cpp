/*
 * Converts between UTF-8 bytes and code points and steps through text by character. Decoding is
 * the base: next, length and makeValid walk forward through it, and previous tests candidate
 * starts with it. They therefore agree on where characters begin, even in malformed text, where a
 * step is one byte.
 */
#include "lvgl/misc/Utf8.h"

#include <algorithm>
#include <cstdint>

namespace lvgl::utf8 {

namespace {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;
constexpr size_t MAX_BYTES = 4;
constexpr int PAYLOAD_BITS = 6;
constexpr uint8_t PAYLOAD_MASK = 0x3F;
constexpr uint8_t CONTINUATION = 0x80;

// Indexed by the length of a sequence.
constexpr uint8_t LEAD_MARKS[] = {0, 0x00, 0xC0, 0xE0, 0xF0};

// 0 for surrogates and values beyond Unicode.
size_t encodedLength(char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    // Each comparison that holds adds one byte: U+20AC passes the first two, giving 3.
    return 1 + (codePoint >= 0x80) + (codePoint >= 0x800) + (codePoint >= 0x10000);
}

} // namespace

// The offset moves one byte at once, so each early return has consumed just the lead byte; only a
// fully checked sequence moves it further.
char32_t decode(std::string_view text, size_t& offset) {
    const size_t start = offset++;
    const auto lead = static_cast<uint8_t>(text[start]);
    if (lead < CONTINUATION) {
        return lead;
    }

    const size_t bytes = 2 + (lead >= LEAD_MARKS[3]) + (lead >= LEAD_MARKS[4]);
    if (lead < LEAD_MARKS[2] || start + bytes > text.size()) {
        return REPLACEMENT_CHARACTER;
    }
    char32_t codePoint = lead - LEAD_MARKS[bytes];
    for (const char byte : text.substr(start + 1, bytes - 1)) {
        if ((static_cast<uint8_t>(byte) & ~PAYLOAD_MASK) != CONTINUATION) {
            return REPLACEMENT_CHARACTER;
        }
        codePoint = codePoint << PAYLOAD_BITS | (byte & PAYLOAD_MASK);
    }
    // This rejects overlong forms, surrogates and values past U+10FFFF. C0 80 decodes to 0, which
    // needs one byte, not two.
    if (encodedLength(codePoint) != bytes) {
        return REPLACEMENT_CHARACTER;
    }
    offset = start + bytes;
    return codePoint;
}

std::string encode(char32_t codePoint) {
    std::string bytes(encodedLength(codePoint), '\0');
    // Filling from the back lets each step take the low six bits, leaving the rest for the lead
    // byte: U+20AC becomes E2 82 AC.
    for (size_t i = bytes.size(); i-- > 0; codePoint >>= PAYLOAD_BITS) {
        bytes[i] = static_cast<char>(i == 0 ? LEAD_MARKS[bytes.size()] | codePoint
                                            : CONTINUATION | (codePoint & PAYLOAD_MASK));
    }
    return bytes;
}

size_t next(std::string_view text, size_t offset) {
    if (offset < text.size()) {
        decode(text, offset);
    }
    return offset;
}

size_t previous(std::string_view text, size_t offset) {
    // A start counts only if decoding from it ends exactly at the offset. If no longer sequence
    // fits, the step is one byte.
    for (size_t bytes = std::min(offset, MAX_BYTES); bytes > 1; --bytes) {
        if (next(text, offset - bytes) == offset) {
            return offset - bytes;
        }
    }
    return offset > 0 ? offset - 1 : 0;
}

std::string makeValid(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    for (size_t offset = 0; offset < text.size();) {
        const size_t start = offset;
        // A true U+FFFD takes three bytes.
        if (decode(text, offset) == REPLACEMENT_CHARACTER && offset == start + 1) {
            valid += encode(REPLACEMENT_CHARACTER);
        } else {
            valid.append(text, start, offset - start);
        }
    }
    return valid;
}

size_t length(std::string_view text) {
    size_t count = 0;
    for (size_t offset = 0; offset < text.size(); offset = next(text, offset)) {
        ++count;
    }
    return count;
}

} // namespace lvgl::utf8

/*
 * Checks the two steps that unpack the built-in font, base 85 decoding and decompression, first
 * together on the real font and then apart on tiny inputs. For the decompressor, streamOf wraps
 * hand-written tokens in a header and a checksum that matches the wanted output, and decompress
 * runs them in buffers of exact size. A refusal shows as an empty optional.
 */
#include "libimg/BuiltinFont.h"

#include <gmock/gmock.h>
#include <zlib.h>

#include <cstring>
#include <optional>
#include <string>

namespace {

using namespace std::string_literals;
using namespace testing;

const unsigned char* bytesOf(const char* text) {
    return reinterpret_cast<const unsigned char*>(text);
}

std::string bigEndian(size_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// The tokens between a header and a trailer that describe the output.
std::string streamOf(const std::string& tokens, const std::string& output) {
    const size_t checksum = adler32_z(1, bytesOf(output.data()), output.size());
    // The header is 16 bytes: magic, four zeros, the output size and four more zeros. The s suffix
    // matters, as a plain literal would end at its first zero byte.
    return "\x57\xBC\0\0\0\0\0\0"s + bigEndian(output.size()) + bigEndian(0) + tokens + "\x05\xFA" +
           bigEndian(checksum);
}

// Both buffers have their exact size, so that the sanitizer sees any step outside them.
std::optional<std::string> decompress(const std::string& stream, size_t outputSize) {
    const std::vector<unsigned char> input(stream.begin(), stream.end());
    std::vector<unsigned char> output(outputSize);
    if (img::stb_decompress(output.data(), input.data(), input.size()) != outputSize) {
        return std::nullopt;
    }
    return std::string(output.begin(), output.end());
}

TEST(BuiltinFont, UnpacksToATrueTypeFile) {
    EXPECT_EQ(std::strlen(img::GetDefaultCompressedFontDataTTFBase85()), 11980u);
    const std::vector<uint8_t> font = img::unpackBuiltinFont();
    ASSERT_EQ(font.size(), 41208u);
    EXPECT_THAT(std::string(font.begin(), font.end()), StartsWith("\0\1\0\0"s));
}

TEST(BuiltinFont, DecodesBase85) {
    // '#' is digit 0 and the lowest digit comes first, so "#$###" is 85. The backslash is no
    // digit: '[' is 56 and ']' is 57.
    const std::pair<const char*, std::vector<unsigned char>> cases[] = {
        {"#####", {0, 0, 0, 0}},
        {"[####]####", {56, 0, 0, 0, 57, 0, 0, 0}}, // on either side of the backslash
        {"####$", {0xB1, 0x84, 0x1C, 0x03}},        // 85 to the fourth
        {"#$#####", {85, 0, 0, 0}},                 // an incomplete group is left alone
    };
    for (const auto& [text, expected] : cases) {
        // The filler 0xEE makes a byte that was not written differ from the expected zeros.
        std::vector<unsigned char> bytes(expected.size(), 0xEE);
        img::Decode85(bytesOf(text), bytes.data());
        EXPECT_EQ(bytes, expected) << text;
    }
}

TEST(BuiltinFont, ExpandsEveryTokenForm) {
    const std::string xyz = "\x22xyz";
    // 65539 bytes, so that a copy from the very start needs a distance that 16 bits cannot hold.
    const std::string far = "xyz" + std::string(0x10000, '-');
    const std::string farTokens = xyz + "\x07\xFF\xFF" + far.substr(3);
    // Lengths and distances are stored less one. 0x22 is a literal of 3 bytes; 0x84 0x01 copies 5
    // bytes from 2 back, overlapping its own output, so "xyz" grows by "yzyzy".
    const std::pair<std::string, std::string> cases[] = {
        {xyz, "xyz"},
        {"\x09\x01" + far.substr(0, 258), far.substr(0, 258)},
        {xyz + "\x84\x01", "xyzyzyzy"},
        {"\x09\x01" + far.substr(0, 258) + "\x41\x01\x01", far.substr(0, 258) + "xy"},
        {farTokens + "\x19\x00\x02\x01"s, far + "xy"},
        {farTokens + "\x11\x00\x02\x01\x00"s, far + far.substr(0, 257)},
        {farTokens + "\x06\x01\x00\x01\x01"s, far + "yz"},
        {farTokens + "\x04\x01\x00\x02\x01\x00"s, far + far.substr(0, 257)},
    };
    for (const auto& [tokens, output] : cases) {
        EXPECT_TRUE(decompress(streamOf(tokens, output), output.size()) == output) << output.size() << " bytes";
    }
}

TEST(BuiltinFont, RefusesBadStreams) {
    const std::string good = streamOf("\x21xy\x81\x01", "xyxy");
    ASSERT_EQ(decompress(good, 4), "xyxy");

    // Each stream has one thing wrong. For the incomplete output the checksum is that of "xy" and
    // two zeros, which is what the zeroed buffer holds, so a matching checksum cannot excuse the
    // missing bytes.
    const std::pair<const char*, std::string> cases[] = {
        {"magic", "X" + good.substr(1)},
        {"checksum", streamOf("\x23xyxz", "xyxy")},
        {"unknown token", streamOf("\x01\x23xyxy", "xyxy")},
        {"output incomplete", streamOf("\x21xy", "xy\0\0"s)},
        {"literal beyond the output", streamOf("\x24xyxyx", "xyxy")},
        {"copy beyond the output", streamOf("\x21xy\x82\x01", "xyxy")},
        {"copy from before the output", streamOf("\x21xy\x81\x02", "xyxy")},
    };
    for (const auto& [name, stream] : cases) {
        EXPECT_EQ(decompress(stream, 4), std::nullopt) << name;
    }

    const std::string text = "a literal longer than the trailer";
    const std::string whole = streamOf("\x08\x20" + text, text);
    ASSERT_EQ(decompress(whole, text.size()), text);
    // Every proper prefix must be refused, from the empty stream to one that lacks only the last
    // checksum byte.
    for (size_t length = 0; length < whole.size(); length++) {
        EXPECT_EQ(decompress(whole.substr(0, length), text.size()), std::nullopt) << "cut at " << length;
    }
}

} // namespace

// The fallback font ProggyClean, stored as base-85 text of a stream in the stb_compress format.
#pragma once

#include <cstdint>
#include <vector>

namespace img {

extern const char proggy_clean_ttf_compressed_data_base85[];

const char* GetDefaultCompressedFontDataTTFBase85();

// Turns every whole group of five characters before the NUL into four bytes.
void Decode85(const unsigned char* src, unsigned char* dst);

// The output length that a stream's 16-byte header announces.
unsigned int stb_decompress_length(const unsigned char* input);

// The output must hold stb_decompress_length(input) bytes. Returns that length, or 0 for a bad stream.
unsigned int stb_decompress(unsigned char* output, const unsigned char* input, unsigned int length);

// The TrueType file.
std::vector<uint8_t> unpackBuiltinFont();

} // namespace img

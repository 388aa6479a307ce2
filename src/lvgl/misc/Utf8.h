// Reading and writing UTF-8. Each byte of a malformed sequence counts as one unknown character.
#pragma once

#include <string>
#include <string_view>

namespace lvgl::utf8 {

// Reads the character at `offset`, which must lie inside the text, and moves past it.
char32_t decode(std::string_view text, size_t& offset);

// Empty for a value that is no Unicode character.
std::string encode(char32_t codePoint);

// The offsets of the neighbouring characters; they stop at the ends of the text.
size_t next(std::string_view text, size_t offset);
size_t previous(std::string_view text, size_t offset);

size_t length(std::string_view text);

// The text with each byte of a malformed sequence written as U+FFFD, the unknown character that it counts as.
std::string makeValid(std::string_view text);

} // namespace lvgl::utf8

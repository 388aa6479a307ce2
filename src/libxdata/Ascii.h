// ASCII character classes that ignore the locale and are safe for the bytes of UTF-8 text.
#pragma once

namespace xdata::ascii {

constexpr bool isBlank(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

constexpr bool isLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr bool isLower(unsigned char c) {
    return c >= 'a' && c <= 'z';
}

constexpr bool isLetterOrDigit(unsigned char c) {
    return isLetter(c) || isDigit(c);
}

} // namespace xdata::ascii

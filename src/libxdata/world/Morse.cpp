/*
 * Looks characters up in two tables and derives their sending time from the symbols found.
 */
#include "libxdata/world/Morse.h"

namespace xdata {
namespace {

// Indexed by the distance from 'A', so the entries must stay in alphabetical order.
constexpr const char* LETTER_CODES[] = {".-",   "-...", "-.-.", "-..",  ".",   "..-.", "--.",  "....", "..",
                                        ".---", "-.-",  ".-..", "--",   "-.",  "---",  ".--.", "--.-", ".-.",
                                        "...",  "-",    "..-",  "...-", ".--", "-..-", "-.--", "--.."};
constexpr const char* DIGIT_CODES[] = {"-----", ".----", "..---", "...--", "....-",
                                       ".....", "-....", "--...", "---..", "----."};

constexpr int DOT_UNITS = 1;
constexpr int DASH_UNITS = 3;
constexpr int GAP_UNITS = 1;

} // namespace

std::string Morse::getCode(char c) const {
    if (c >= 'A' && c <= 'Z') {
        return LETTER_CODES[c - 'A'];
    }
    if (c >= '0' && c <= '9') {
        return DIGIT_CODES[c - '0'];
    }
    return "";
}

int Morse::getLength(char c) const {
    // Starts one gap short because the loop adds a gap before every symbol, the first included:
    // 'A' is .- and gives -1 + (1 + 1) + (1 + 3) = 5.
    int length = -GAP_UNITS;
    for (char symbol : getCode(c)) {
        length += GAP_UNITS + (symbol == '.' ? DOT_UNITS : DASH_UNITS);
    }
    return length;
}

} // namespace xdata

// The International Morse code of the characters of navaid identifiers: A to Z and 0 to 9.
#pragma once

#include <string>

namespace xdata {

class Morse {
public:
    // Dots and dashes; empty for a character without a code.
    std::string getCode(char c) const;

    // In dot units, with the gaps between the symbols; -1 for a character without a code.
    int getLength(char c) const;
};

} // namespace xdata

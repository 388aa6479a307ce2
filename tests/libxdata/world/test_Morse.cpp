#include "libxdata/world/Morse.h"

#include <gtest/gtest.h>

TEST(Morse, SpellsEveryLetterAndDigit) {
    // The code tree, row by row: a dot leads to the left child, a dash to the right one.
    const std::string tree = "  ETIANMSURWDKGOHVF L PJBXCYZQ  54 3   2       16       7   8 90";
    for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
        size_t node = 1;
        for (char symbol : xdata::Morse().getCode(c)) {
            node = 2 * node + (symbol == '-');
        }
        EXPECT_EQ(tree.at(node), c);
    }
}

TEST(Morse, MeasuresCodesInDotUnits) {
    const std::pair<char, int> cases[] = {{'E', 1}, {'T', 3}, {'A', 5}, {'0', 19}, {'a', -1}, {'-', -1}, {'\xC4', -1}};
    for (const auto& [c, length] : cases) {
        EXPECT_EQ(xdata::Morse().getLength(c), length) << c;
    }
}

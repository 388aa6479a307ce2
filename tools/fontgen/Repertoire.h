// The code points of the GUI font.
#pragma once

#include <vector>

namespace fontgen {

// Each list ascends, and together they do in this order.
std::vector<char32_t> emptyCodePoints();
std::vector<char32_t> textCodePoints();
std::vector<char32_t> symbolCodePoints();

} // namespace fontgen

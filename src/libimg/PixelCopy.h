// Copying runs of pixels between rows that lie anywhere in memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace img {

// memmove, which std::copy becomes, takes a string-move instruction for runs of a few kilobytes, and on some
// processors that runs at a fraction of memory speed unless source and target share their alignment. Rows of
// two images rarely do, so this loop of 16-byte blocks stays in the compiler's hands.
__attribute__((optimize("no-tree-loop-distribute-patterns"))) inline void copyPixels(const uint32_t* from,
                                                                                    size_t count, uint32_t* to) {
    using Block = uint32_t __attribute__((vector_size(16), aligned(4), may_alias));
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const Block a = *reinterpret_cast<const Block*>(from + i);
        const Block b = *reinterpret_cast<const Block*>(from + i + 4);
        const Block c = *reinterpret_cast<const Block*>(from + i + 8);
        const Block d = *reinterpret_cast<const Block*>(from + i + 12);
        *reinterpret_cast<Block*>(to + i) = a;
        *reinterpret_cast<Block*>(to + i + 4) = b;
        *reinterpret_cast<Block*>(to + i + 8) = c;
        *reinterpret_cast<Block*>(to + i + 12) = d;
    }
    for (; i < count; i++) {
        to[i] = from[i];
    }
}

} // namespace img

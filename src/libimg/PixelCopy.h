// Copying runs of pixels between rows that lie anywhere in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// memmove, which std::copy becomes, takes a string-move instruction for runs of a few kilobytes, and on some
// processors that runs at a fraction of memory speed unless source and target share their alignment. Rows of
// two images rarely do, so the loop below stays in the compiler's hands rather than turning back into memmove.
#if defined(__clang__)
#define ORVIX_KEEP_COPY_LOOP
#else
#define ORVIX_KEEP_COPY_LOOP __attribute__((optimize("no-tree-loop-distribute-patterns")))
#endif

namespace img {

// Rows are only four-byte aligned, and compilers disagree on how far an alignment attribute on a vector type
// reaches, so each 16-byte block goes through a fixed-size memcpy, which both make one unaligned load or store.
ORVIX_KEEP_COPY_LOOP inline void copyPixels(const uint32_t* from, size_t count, uint32_t* to) {
    using Block = uint32_t __attribute__((vector_size(16)));
    const auto load = [](const uint32_t* at) {
        Block block;
        std::memcpy(&block, at, sizeof(block));
        return block;
    };
    const auto store = [](uint32_t* at, const Block& block) { std::memcpy(at, &block, sizeof(block)); };
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const Block a = load(from + i);
        const Block b = load(from + i + 4);
        const Block c = load(from + i + 8);
        const Block d = load(from + i + 12);
        store(to + i, a);
        store(to + i + 4, b);
        store(to + i + 8, c);
        store(to + i + 12, d);
    }
    for (; i < count; i++) {
        to[i] = from[i];
    }
}

} // namespace img

#undef ORVIX_KEEP_COPY_LOOP

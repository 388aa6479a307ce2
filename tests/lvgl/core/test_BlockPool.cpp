#include "lvgl/core/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace test {
namespace {

using lvgl::BlockPool::allocate;
using lvgl::BlockPool::release;

TEST(BlockPool, HandsAFreedBlockToTheNextRequestOfItsSize) {
    for (const size_t size : {1, 24, 200, 368, 512}) {
        void* first = allocate(size);
        release(first, size);
        void* again = allocate(size);
        EXPECT_EQ(again, first) << size;
        release(again, size);
    }
}

TEST(BlockPool, GivesAlignedBlocksThatDoNotOverlap) {
    for (const size_t size : {8, 40, 304, 513, 4096}) {
        auto* one = static_cast<uint8_t*>(allocate(size));
        auto* other = static_cast<uint8_t*>(allocate(size));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(one) % alignof(std::max_align_t), 0u) << size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(other) % alignof(std::max_align_t), 0u) << size;
        std::memset(one, 0xAA, size);
        std::memset(other, 0x55, size);
        EXPECT_EQ(one[size - 1], 0xAA) << size;
        EXPECT_EQ(other[0], 0x55) << size;
        release(one, size);
        release(other, size);
    }
}

TEST(BlockPool, KeepsSizesApart) {
    void* small = allocate(32);
    release(small, 32);
    void* large = allocate(256);
    EXPECT_NE(large, small);
    release(large, 256);
}

} // namespace
} // namespace test

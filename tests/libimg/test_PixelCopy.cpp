#include "libimg/PixelCopy.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t GUARD = 0xDEADBEEF;

// Rows of an image lie four bytes apart from a 16-byte boundary whenever the width is no
// multiple of four, so every pairing of offsets must copy exactly the run and nothing more.
TEST(PixelCopyTest, CopiesRunsAtAnyAlignment) {
    for (size_t count : {0, 1, 3, 15, 16, 17, 31, 32, 33, 100}) {
        for (size_t fromOffset = 0; fromOffset < 4; ++fromOffset) {
            for (size_t toOffset = 0; toOffset < 4; ++toOffset) {
                std::vector<uint32_t> source(count + 8);
                for (size_t i = 0; i < source.size(); ++i) {
                    source[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
                }
                std::vector<uint32_t> target(count + 8, GUARD);
                img::copyPixels(source.data() + fromOffset, count, target.data() + toOffset);
                for (size_t i = 0; i < target.size(); ++i) {
                    const bool inRun = i >= toOffset && i < toOffset + count;
                    ASSERT_EQ(target[i], inRun ? source[i - toOffset + fromOffset] : GUARD)
                        << "count " << count << ", from +" << fromOffset << ", to +" << toOffset << ", at " << i;
                }
            }
        }
    }
}

} // namespace

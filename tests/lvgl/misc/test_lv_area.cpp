/*
 * Checks sizes, containment and overlap of areas whose last row and column count as part of them.
 */
#include "lvgl/DisplayTest.h"

namespace test {
namespace {

TEST(Area, CornersBelongToIt) {
    const lv_area_t holder{10, 10, 19, 29};
    // Both ends count, so 10 to 19 is 19 - 10 + 1 = 10 wide.
    EXPECT_EQ(lv_area_get_width(&holder), 10);
    EXPECT_EQ(lv_area_get_height(&holder), 20);

    const struct {
        lv_area_t other;
        bool in, on;
    } cases[] = {
        {holder, true, true},
        {{12, 12, 12, 12}, true, true},
        {{10, 10, 20, 29}, false, true},
        {{19, 29, 40, 40}, false, true},
        {{20, 10, 40, 29}, false, false},
        {{10, 0, 19, 9}, false, false},
        {{0, 0, 99, 99}, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lv_area_is_in(&c.other, &holder), c.in) << ::testing::PrintToString(c.other);
        EXPECT_EQ(lv_area_is_on(&c.other, &holder), c.on) << ::testing::PrintToString(c.other);
    }
}

} // namespace
} // namespace test

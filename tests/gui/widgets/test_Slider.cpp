/*
 * Checks that a slider reports drags but not setValue, and that it stays within its range.
 */
#include "gui/GuiTest.h"
#include "gui/widgets/Slider.h"
#include "lvgl/lvgl.h"

namespace {

using namespace orvix;

using SliderTest = test::GuiTest;

TEST_F(SliderTest, ReportsTheUsersChangesWithinItsRange) {
    const auto slider = place<Slider>({100, 100, 200, 20}, 10, 100);
    std::vector<int> values;
    gui.run([&] {
        slider->setCallback([&](int value) { values.push_back(value); });
        slider->setValue(55);
        EXPECT_EQ(lv_slider_get_value(slider->obj()), 55);
    });
    gui.settle();
    EXPECT_THAT(values, testing::IsEmpty());

    // The slider spans x 100 to 300, so both drags end well outside it and must stop at the limits
    // 10 and 100.
    for (const auto& [x, value] : {std::pair(0, 10), std::pair(700, 100)}) {
        gui.drag({200, 110}, {x, 110});
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(values.back(), value);
    }
}

} // namespace

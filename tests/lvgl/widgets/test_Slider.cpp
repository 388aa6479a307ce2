/*
 * Checks how a slider and a plain bar turn values into pixels and back. The fixture's slider runs
 * from 10 to 100 with its knob kept inside, so positions can be computed by hand. Values are set
 * by call or by dragging, then compared with the value read back, the colours drawn and the events
 * recorded.
 */
#include "lvgl/DisplayTest.h"

namespace test {
namespace {

class Slider : public DisplayTest {
protected:
    Slider() {
        lv_slider_set_range(slider, 10, 100);
        lv_slider_set_knob_in(slider, true);
    }

    // The knob is 22 pixels wide, which leaves it two pixels per step.
    lv_obj_t* slider = record(placed(lv_slider_create(lv_scr_act(), nullptr), 100, 0, 202, 30));
};

TEST_F(Slider, ShowsASetValueWithoutReportingIt) {
    // knobX is the middle of the knob: 100 + 2 * (55 - 10) + 11 = 201. Values outside the range
    // are held at its nearer end.
    for (const auto& [value, kept, knobX] : {std::tuple{55, 55, 201}, {0, 10, 111}, {999, 100, 291}}) {
        lv_slider_set_value(slider, static_cast<int16_t>(value), LV_ANIM_OFF);
        EXPECT_EQ(lv_slider_get_value(slider), kept);
        EXPECT_EQ(pixel(knobX, 6), styles().bar.knob.body.main_color.full) << value;
    }
    EXPECT_THAT(events[slider], ::testing::IsEmpty());
}

TEST_F(Slider, FollowsThePointerAndReportsEachChange) {
    // From 55, where the knob's middle is at 201, a drag of 20 pixels makes 10 steps, and a press
    // on the track at 131 gives 10 + (131 - 111) / 2 = 20. Holding the knob 7 pixels off its
    // middle must not make it jump.
    const struct {
        const char* name;
        lv_point_t from, to;
        int value, changes;
    } cases[] = {
        {"knob held off centre", {208, 15}, {208, 15}, 55, 0}, {"knob dragged", {208, 15}, {228, 200}, 65, 2},
        {"track pressed", {131, 15}, {131, 15}, 20, 1},        {"past the left end", {201, 15}, {-500, 15}, 10, 1},
        {"past the right end", {201, 15}, {790, 15}, 100, 1},
    };
    for (const auto& c : cases) {
        lv_slider_set_value(slider, 55, LV_ANIM_OFF);
        events.clear();
        drag(c.from, c.to);
        EXPECT_EQ(lv_slider_get_value(slider), c.value) << c.name;
        EXPECT_EQ(countEvents(slider, LV_EVENT_VALUE_CHANGED), c.changes) << c.name;
    }
}

TEST_F(Slider, CopesWithAnEmptyRangeOrNoRoom) {
    // A range without steps, then a slider narrower than its knob, leave no distance to convert
    // into a value.
    lv_slider_set_range(slider, 7, 7);
    drag({110, 15}, {280, 15});
    lv_slider_set_range(slider, 7, 9);
    lv_obj_set_width(slider, 10);
    drag({105, 15}, {280, 15});
    EXPECT_EQ(lv_slider_get_value(slider), 7);
}

TEST_F(Slider, ABarFillsUpGradually) {
    lv_obj_t* bar = placed(lv_bar_create(lv_scr_act(), nullptr), 0, 100, 200, 10);
    const auto filled = [this] { return countPixels(area(0, 105, 200, 1), styles().bar.indic.body.main_color.full); };
    // One pixel per unit: 0 fills 100 pixels and 50 fills 150. The value reads 50 at once, while
    // the drawn part is still on its way after one pass.
    lv_bar_set_range(bar, -100, 100);
    lv_bar_set_value(bar, 50, LV_ANIM_ON);
    EXPECT_EQ(lv_bar_get_value(bar), 50);
    pass();
    EXPECT_THAT(filled(), ::testing::AllOf(::testing::Gt(100), ::testing::Lt(140)));
    finishAnimations();
    EXPECT_NEAR(filled(), 150, 2);
}

} // namespace
} // namespace test

/*
 * Checks how a key map becomes key areas, and which key a press lights, reports and redraws. The
 * fixture's matrix has a and b in one row and c in the next. An index counts keys only, so c is 2
 * despite the line break before it.
 */
#include "lvgl/DisplayTest.h"

namespace test {
namespace {

using ::testing::ElementsAre;

class ButtonMatrix : public DisplayTest {
protected:
    ButtonMatrix() {
        style.body.padding = {5, 5, 5, 5, 10};
        lv_obj_set_style(matrix, &style);
        setMap({"a", "b", "\n", "c", ""});
    }

    void setMap(const std::vector<const char*>& map) { lv_btnm_set_map(matrix, map.data()); }

    std::vector<lv_area_t> keyAreas() const {
        std::vector<lv_area_t> areas;
        // The text is null past the last key, which ends the loop.
        for (uint16_t index = 0; lv_btnm_get_btn_text(matrix, index); ++index) {
            lv_btnm_get_btn_coords(matrix, index, &areas.emplace_back());
        }
        return areas;
    }

    lv_style_t style = flatStyle(0);
    lv_obj_t* matrix = placed(lv_btnm_create(lv_scr_act(), nullptr), 0, 0, 240, 100);
};

TEST_F(ButtonMatrix, KeepsItsWidthsOnlyWhileTheKeyCountStays) {
    EXPECT_THAT(keyAreas(), ElementsAre(area(5, 5, 110, 40), area(125, 5, 110, 40), area(5, 55, 230, 40)));

    // A row shares 230 + 10 pixels, and each key gives up a gap of 10. Widths 3 and 1 turn 240
    // into 180 and 60, so the keys get 170 and 50. The 0 of c still fills its row.
    const lv_btnm_ctrl_t controls[] = {3, 1 | LV_BTNM_CTRL_TGL_STATE, 0};
    lv_btnm_set_ctrl_map(matrix, controls);
    setMap({"A", "B", "\n", "C", ""});
    EXPECT_THAT(keyAreas(), ElementsAre(area(5, 5, 170, 40), area(185, 5, 50, 40), area(5, 55, 230, 40)));
    EXPECT_EQ(pixel(190, 20), styles().btnm.btn[LV_BTN_STATE_TGL_REL].body.main_color.full);

    // Two keys instead of three discard the controls: both get 240 / 2 - 10 = 110, and the single
    // row is 100 - 10 = 90 high.
    setMap({"x", "y", ""});
    EXPECT_THAT(keyAreas(), ElementsAre(area(5, 5, 110, 90), area(125, 5, 110, 90)));
}

TEST_F(ButtonMatrix, ReportsTheKeyUnderTheRelease) {
    // Static, because a lambda that serves as a C callback cannot capture.
    static std::string reported;
    lv_obj_set_event_cb(matrix, [](lv_obj_t* source, lv_event_t event) {
        if (event == LV_EVENT_VALUE_CHANGED) {
            reported += lv_btnm_get_active_btn_text(source);
            reported += std::to_string(*static_cast<const uint16_t*>(lv_event_get_data()));
        }
    });
    const struct {
        lv_point_t from, to;
        const char* expected;
    } cases[] = {{{20, 20}, {20, 20}, "a0"},
                 {{20, 20}, {20, 70}, "c2"},
                 {{122, 20}, {122, 20}, "b1"}, // in the gap, nearer to b
                 {{20, 20}, {400, 20}, ""}};
    for (const auto& c : cases) {
        reported.clear();
        drag(c.from, c.to);
        EXPECT_EQ(reported, c.expected);
    }
}

TEST_F(ButtonMatrix, LightsTheHeldKeyAndRedrawsNothingElse) {
    // Draws what is pending, so that flushed then holds only what the press and the release cause.
    pass();
    flushed.clear();
    pressAt({130, 20});
    EXPECT_EQ(pixel(130, 20), styles().btnm.btn[LV_BTN_STATE_PR].body.main_color.full);
    release();
    EXPECT_EQ(pixel(130, 20), styles().btnm.btn[LV_BTN_STATE_REL].body.main_color.full);
    EXPECT_THAT(flushed, ::testing::Each(keyAreas()[1]));
}

} // namespace
} // namespace test

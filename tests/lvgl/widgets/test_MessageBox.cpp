/*
 * Checks that a message box grows with its text and buttons while staying centred, and that it
 * names the button last pressed without closing itself.
 */
#include "lvgl/DisplayTest.h"

namespace test {
namespace {

class MessageBox : public DisplayTest {
protected:
    MessageBox() {
        // The box exists by now, as member initialisers run before the constructor body.
        lv_mbox_set_text(box, "No route was found between these two airports");
        keepAligned(box, nullptr, LV_ALIGN_CENTER);
    }

    void addButtons() {
        const char* const map[] = {"Ok", "Cancel", ""};
        lv_mbox_add_btns(box, map);
    }

    lv_obj_t* box = record(lv_mbox_create(lv_scr_act(), nullptr));
};

TEST_F(MessageBox, IsAsHighAsItsContentNeeds) {
    EXPECT_THAT(lv_mbox_get_text(box), ::testing::StartsWith("No route"));
    lv_obj_set_width(box, 600);
    const int oneLine = lv_obj_get_height(box);
    // At 400 the text needs a second line, so the box has to grow by exactly one line height.
    lv_obj_set_width(box, 400);
    EXPECT_EQ(lv_obj_get_height(box), oneLine + LINE_HEIGHT);

    addButtons();
    EXPECT_GT(lv_obj_get_height(box), oneLine + 2 * LINE_HEIGHT);
    EXPECT_TRUE(liesWithin(lv_mbox_get_btnm(box), box));
    EXPECT_NEAR(centerOf(coordsOf(box)).y, HEIGHT / 2, 1);
}

TEST_F(MessageBox, ReportsItsButtonsAndStaysOpen) {
    addButtons();
    EXPECT_EQ(lv_mbox_get_active_btn_text(box), nullptr);
    for (const char* answer : {"Cancel", "Ok"}) {
        clickKey(lv_mbox_get_btnm(box), answer);
        EXPECT_STREQ(lv_mbox_get_active_btn_text(box), answer);
    }
    // One event for each of the two clicks and no other kind.
    EXPECT_EQ(events[box], Events(2, LV_EVENT_VALUE_CHANGED));
    EXPECT_THAT(childrenOf(lv_scr_act()), ::testing::ElementsAre(box));
}

} // namespace
} // namespace test

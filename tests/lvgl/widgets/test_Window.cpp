/*
 * Checks how a window divides its area between title bar and content, and how its title buttons
 * behave. The first test follows size, style and a new child into the content page. The others
 * line up buttons against a long title and click one with an unsteady pointer.
 */
#include "lvgl/DisplayTest.h"

namespace test {
namespace {

class Window : public DisplayTest {
protected:
    lv_obj_t* window = lv_win_create(lv_scr_act(), nullptr);
    lv_obj_t* content = lv_win_get_content(window);
};

TEST_F(Window, ItsContentTakesTheChildrenAndTheRoomBelowTheTitleBar) {
    EXPECT_EQ(coordsOf(window), area(0, 0, WIDTH, HEIGHT));
    lv_style_t style = *lv_win_get_style(window, LV_WIN_STYLE_CONTENT);
    EXPECT_EQ(lv_win_get_width(window), WIDTH - style.body.padding.left - style.body.padding.right);

    // Without padding the content's width is the window's own and a child starts at its very
    // corner.
    style.body.padding = {};
    lv_win_set_style(window, LV_WIN_STYLE_CONTENT, &style);
    lv_obj_set_size(window, 780, 450);
    EXPECT_EQ(lv_win_get_width(window), 780);
    // The title bar takes 40 of the 450 pixels.
    EXPECT_EQ(coordsOf(content), area(0, 40, 780, 410));

    const lv_obj_t* label = makeLabel(window, "Text");
    EXPECT_EQ(lv_obj_get_parent(label), lv_page_get_scrl(content));
    EXPECT_EQ(coordsOf(label), area(0, 40, textWidth("Text"), LINE_HEIGHT));

    lv_win_set_sb_mode(window, LV_SB_MODE_OFF);
    EXPECT_EQ(lv_page_get_sb_mode(content), LV_SB_MODE_OFF);
}

TEST_F(Window, ButtonsLineUpFromTheRightAndCutTheTitle) {
    const std::string title(60, 'W');
    lv_win_set_title(window, title.c_str());
    std::vector<lv_obj_t*> buttons;
    for (int i = 0; i < 8; ++i) {
        buttons.push_back(lv_win_add_btn(window, LV_SYMBOL_PLUS));
    }
    // Narrowed after the buttons were added, so they and the title have to be laid out again.
    lv_obj_set_width(window, 600);

    // Walks leftwards: each button must end 1 to 5 pixels before the one added earlier, the first
    // before the window's edge.
    int edge = 600;
    for (const lv_obj_t* button : buttons) {
        EXPECT_EQ(lv_win_get_from_btn(button), window);
        EXPECT_NEAR(coordsOf(button).x2, edge - 3, 2);
        edge = coordsOf(button).x1;
    }
    // By now edge is the left side of the leftmost button, where the title must have ended. Just
    // the shown text is cut; the title read back stays whole.
    const lv_obj_t* titleLabel = childrenOf(lv_obj_get_parent(buttons[0])).front();
    EXPECT_LT(coordsOf(titleLabel).x2, edge);
    EXPECT_THAT(lv_label_get_shown_text(titleLabel), ::testing::EndsWith("W..."));
    EXPECT_EQ(lv_win_get_title(window), title);
}

TEST_F(Window, AShakyClickOnATitleButtonDoesNotScrollThePageUnderneath) {
    // The page is lower than the window it holds, so it could scroll and take the click away.
    lv_obj_set_parent(window, placed(lv_page_create(lv_scr_act(), nullptr), 0, 0, WIDTH, 300));
    const lv_obj_t* button = record(lv_win_add_btn(window, LV_SYMBOL_CLOSE));
    const lv_point_t center = centerOf(coordsOf(button));
    drag({center.x, center.y + 6}, {center.x, center.y - 6});
    EXPECT_EQ(countEvents(button, LV_EVENT_CLICKED), 1);
}

} // namespace
} // namespace test

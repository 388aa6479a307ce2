/*
 * Opens a drop-down list by clicks and checks its entries, its size and the ways it closes. The
 * open list is a child of the top layer, not of the drop-down's parent, so an empty top layer
 * shows that it has really gone. The parent is low and only 60 high, which makes the list reach
 * beyond it.
 */
#include "lvgl/DisplayTest.h"

#include <functional>

namespace test {
namespace {

class DropDownList : public DisplayTest {
protected:
    DropDownList() { lv_ddlist_set_options(dropDown, "A\nBravo\nC"); }

    // Needs an open list, since lv_ddlist_get_list gives null for a closed one. The entries are
    // children of the page's scrollable part, not of the list itself.
    std::vector<lv_obj_t*> entries() const { return childrenOf(lv_page_get_scrl(lv_ddlist_get_list(dropDown))); }

    lv_obj_t* parent = makeBox(lv_scr_act(), 0, 300, 400, 60);
    lv_obj_t* dropDown = record(lv_ddlist_create(parent, nullptr));
};

TEST_F(DropDownList, OpensOnAClickAndClosesWithTheChoice) {
    EXPECT_STREQ(lv_ddlist_get_options(dropDown), "A\nBravo\nC");
    EXPECT_EQ(lv_ddlist_get_list(dropDown), nullptr);

    click(dropDown);
    ASSERT_EQ(entries().size(), 3U);
    EXPECT_STREQ(lv_list_get_btn_text(entries()[1]), "Bravo");
    click(entries()[2]); // reaches beyond the parent
    EXPECT_EQ(lv_ddlist_get_selected(dropDown), 2);
    EXPECT_EQ(countEvents(dropDown, LV_EVENT_VALUE_CHANGED), 1);
    EXPECT_THAT(childrenOf(lv_layer_top()), ::testing::IsEmpty());
}

TEST_F(DropDownList, ClosesWithoutAChoice) {
    // The deletion has to stay last: it takes the drop-down with it, and each round begins by
    // clicking that.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"click elsewhere",
         [&] {
             click({700, 10});
         }},
        {"new options", [&] { lv_ddlist_set_options(dropDown, "X\nY"); }},
        {"display resized", [&] { resizeDisplay(640, 400); }},
        {"parent hidden", [&] { lv_obj_set_hidden(parent, true); }},
        {"parent deleted", [&] { lv_obj_del(parent); }},
    };
    for (const auto& [name, close] : cases) {
        // Brings the parent back after the case that hides it.
        lv_obj_set_hidden(parent, false);
        click(dropDown);
        ASSERT_NE(lv_ddlist_get_list(dropDown), nullptr) << name;
        close();
        EXPECT_THAT(childrenOf(lv_layer_top()), ::testing::IsEmpty()) << name;
    }
    EXPECT_EQ(countEvents(dropDown, LV_EVENT_VALUE_CHANGED), 0);
}

TEST_F(DropDownList, ALongListStaysOnTheDisplayAndShowsTheSelection) {
    std::string options = "0";
    for (int i = 1; i < 40; ++i) {
        options += "\n" + std::to_string(i);
    }
    lv_ddlist_set_options(dropDown, options.c_str());
    lv_ddlist_set_selected(dropDown, 30);
    // The last index is 39, so 40 must leave the selection at 30.
    lv_ddlist_set_selected(dropDown, 40);
    click(dropDown);
    EXPECT_TRUE(liesWithin(lv_ddlist_get_list(dropDown), lv_scr_act()));
    EXPECT_TRUE(liesWithin(entries()[30], lv_ddlist_get_list(dropDown)));
    EXPECT_EQ(lv_btn_get_state(entries()[30]), LV_BTN_STATE_TGL_REL);
}

TEST_F(DropDownList, AFixedWidthHoldsForAnyOptionAndCutsWiderOnesWithDots) {
    // The second option has 102400 characters, more than 16 bits can count.
    const std::string options = "A\n" + std::string(100 * 1024, 'W');
    // Takes the holder's first child to be its label, which holds for the drop-down and for its
    // entries.
    const auto shownText = [](const lv_obj_t* holder) { return lv_label_get_shown_text(childrenOf(holder).front()); };
    lv_ddlist_set_fix_width(dropDown, 150);
    lv_ddlist_set_options(dropDown, options.c_str());
    lv_ddlist_set_selected(dropDown, 1);
    EXPECT_EQ(lv_obj_get_width(dropDown), 150);
    EXPECT_THAT(shownText(dropDown), ::testing::EndsWith("W..."));

    click(dropDown);
    EXPECT_EQ(lv_obj_get_width(lv_ddlist_get_list(dropDown)), 150);
    // The short option stays as it is; dots appear only where the width is exceeded.
    EXPECT_EQ(shownText(entries()[0]), "A");
    EXPECT_THAT(shownText(entries()[1]), ::testing::EndsWith("W..."));
    click(entries()[0]);
    EXPECT_EQ(lv_ddlist_get_selected(dropDown), 0);

    // Without a fixed width the widest option decides again.
    lv_ddlist_set_fix_width(dropDown, 0);
    // This one never had a fixed width, so it gives the width to which the other has to return.
    lv_obj_t* unfixed = lv_ddlist_create(parent, nullptr);
    lv_ddlist_set_options(unfixed, options.c_str());
    EXPECT_GT(lv_obj_get_width(unfixed), 150);
    EXPECT_EQ(lv_obj_get_width(dropDown), lv_obj_get_width(unfixed));
}

TEST_F(DropDownList, WithoutOptionsItStaysClosed) {
    lv_ddlist_set_options(dropDown, "");
    // With nothing to choose from, the click must not open an empty list.
    click(dropDown);
    EXPECT_EQ(lv_ddlist_get_list(dropDown), nullptr);
    EXPECT_EQ(lv_ddlist_get_selected(dropDown), 0);
}

} // namespace
} // namespace test

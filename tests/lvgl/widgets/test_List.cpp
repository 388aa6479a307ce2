/*
 * Scrolls a list by steps, drags and its scroll bar, and checks which entries are in view. The
 * entries vector keeps the buttons in the order they were added, so an index means the same entry
 * until the list is cleaned. Animation time is 0 unless a test sets it, so steps take effect at
 * once.
 */
#include "lvgl/DisplayTest.h"

namespace test {
namespace {

class List : public DisplayTest {
protected:
    List() { lv_list_set_anim_time(list, 0); }

    void fill(int count) {
        for (int i = 0; i < count; ++i) {
            entries.push_back(
                record(lv_list_add_btn(list, i % 2 ? LV_SYMBOL_FILE : nullptr, std::to_string(i).c_str())));
        }
    }

    // The first and the last entry that are wholly in view.
    std::pair<int, int> inView() const {
        const auto shows = [this](const lv_obj_t* entry) { return liesWithin(entry, list); };
        // Counting from rend() gives the index plus one, hence the 1 taken off. With nothing in
        // view the result is {size, -1}.
        return {std::find_if(entries.begin(), entries.end(), shows) - entries.begin(),
                entries.rend() - std::find_if(entries.rbegin(), entries.rend(), shows) - 1};
    }

    lv_obj_t* list = placed(lv_list_create(lv_scr_act(), nullptr), 0, 0, 300, 135); // three and a half entries
    std::vector<lv_obj_t*> entries;
};

TEST_F(List, StacksItsEntriesWhateverChanges) {
    fill(4);
    EXPECT_EQ(lv_obj_get_parent(lv_obj_get_parent(entries[0])), list);
    EXPECT_STREQ(lv_list_get_btn_text(entries[3]), "3");
    const int height = lv_obj_get_height(entries[0]);
    EXPECT_EQ(lv_obj_get_y(entries[3]), 3 * height);

    lv_obj_del(entries[0]);
    lv_obj_set_hidden(entries[2], true);
    lv_obj_set_width(list, 500);
    // Entry 0 is deleted and entry 2 hidden, so only entry 1 still lies above.
    EXPECT_EQ(lv_obj_get_y(entries[3]), height);
    EXPECT_EQ(lv_obj_get_width(entries[3]), lv_page_get_fit_width(list));
}

TEST_F(List, StepsByOneEntryAndStopsAtTheEnds) {
    fill(5);
    // lv_list_up moves the entries up and so brings later ones into view. Three of five fit, so
    // the first in view cannot pass 2, and a further step changes nothing.
    const std::pair<void (*)(lv_obj_t*), std::pair<int, int>> steps[] = {
        {lv_list_down, {0, 2}}, {lv_list_up, {1, 3}},   {lv_list_up, {2, 4}},  {lv_list_up, {2, 4}},
        {lv_list_down, {1, 3}}, {lv_list_down, {0, 2}}, {lv_list_down, {0, 2}}};
    for (const auto& [step, expected] : steps) {
        step(list);
        EXPECT_EQ(inView(), expected);
    }
}

TEST_F(List, QuickAnimatedStepsAddUp) {
    fill(9);
    lv_list_set_anim_time(list, 100);
    lv_list_up(list);
    lv_list_up(list);
    pass();
    // The view is still on its way here. It started with 2 as the last entry in view, so two steps
    // must end at 4, even though the second was asked for before the first had finished.
    EXPECT_EQ(inView().second, 3);
    finishAnimations();
    EXPECT_EQ(inView().second, 4);
}

TEST_F(List, ADragOnAnEntryScrollsInsteadOfClicking) {
    fill(9);
    drag(centerOf(coordsOf(entries[2])), {150, 10});
    EXPECT_EQ(events[entries[2]], (Events{LV_EVENT_PRESSED, LV_EVENT_PRESSING, LV_EVENT_PRESS_LOST}));
    EXPECT_EQ(lv_btn_get_state(entries[2]), LV_BTN_STATE_REL);
    // The entries followed the pointer, so the one that was pressed ends centred under it.
    EXPECT_EQ(centerOf(coordsOf(entries[2])).y, 10);
}

TEST_F(List, TheEndOfThousandsOfEntriesCanBeReachedAndCleaningReturnsToTheTop) {
    // At about 135 / 3.5 = 38 pixels each, the entries reach some 77000 pixels, more than a signed
    // 16-bit coordinate can hold.
    fill(2000);
    drag({292, 10}, {292, 400}); // the scroll bar
    EXPECT_EQ(inView().second, 1999);
    click(entries.back());
    EXPECT_EQ(countEvents(entries.back(), LV_EVENT_CLICKED), 1);

    lv_list_clean(list);
    // Cleaning deleted the buttons, so their pointers must go before fill appends new ones and
    // inView follows them.
    entries.clear();
    fill(9);
    EXPECT_EQ(inView().first, 0);
}

} // namespace
} // namespace test

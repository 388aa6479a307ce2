/*
 * Checks that a tab view keeps its names, buttons, pages and indicator in step as tabs are added,
 * chosen and removed. Tests add tabs named by single letters through addTabs(), which remembers
 * the page of each letter. After each change expectTabs() lets the animations end and compares the
 * view's inner parts with the expected letters and active index.
 */
#include "lvgl/DisplayTest.h"

namespace test {
namespace {

class TabView : public DisplayTest {
protected:
    void addTabs(const std::string& letters) {
        for (const char letter : letters) {
            // The string passed ends with this statement, yet expectTabs() compares the names
            // later.
            pages[letter] = lv_tabview_add_tab(tabs, std::string(1, letter).c_str());
        }
    }

    // Checks that names, buttons, pages and the indicator all agree.
    void expectTabs(const std::string& letters, uint16_t active) {
        // The indicator slides to its tab, so its place can be measured only once it rests.
        finishAnimations();
        // Asserts rather than expects, since the loop below indexes the view's names with this
        // count.
        ASSERT_EQ(lv_tabview_get_tab_count(tabs), letters.size());
        EXPECT_EQ(lv_tabview_get_tab_act(tabs), active);
        for (uint16_t index = 0; index < letters.size(); ++index) {
            EXPECT_EQ(ext.tab_names[index], letters.substr(index, 1));
            EXPECT_EQ(lv_btnm_get_btn_text(ext.btns, index), letters.substr(index, 1));
            EXPECT_EQ(lv_tabview_get_tab(tabs, index), pages[letters[index]]);
            EXPECT_EQ(lv_obj_get_hidden(pages[letters[index]]), index != active);
        }
        EXPECT_EQ(childrenOf(ext.content).size(), letters.size());

        const auto& padding = lv_tabview_get_style(tabs, LV_TABVIEW_STYLE_BTN_BG)->body.padding;
        const int count = static_cast<int>(letters.size());
        // The gaps and outer paddings come off before the width is shared out. The division drops
        // a fraction that adds up over the tabs, hence the tolerance of count: 500 pixels for
        // three tabs give 166 each, which puts the third at 332 instead of 333.3.
        const int width = (lv_obj_get_width(tabs) - padding.inner * (count - 1) - padding.left - padding.right) / count;
        EXPECT_NEAR(lv_obj_get_width(ext.indic), width, 1);
        EXPECT_NEAR(lv_obj_get_x(ext.indic), (width + padding.inner) * active + padding.left, count);
    }

    lv_obj_t* tabs = record(lv_tabview_create(lv_scr_act(), nullptr));
    const lv_tabview_ext_t& ext = *lv_tabview_get_ext(tabs);
    std::map<char, lv_obj_t*> pages;
};

TEST_F(TabView, ActivatesATabOnAClickOrOnRequest) {
    addTabs("abc");
    expectTabs("abc", 0);
    clickKey(ext.btns, "b");
    // The second click hits the tab already active and must add no event. Nor may the call below,
    // whose index 99 is held at the last tab, so one event remains in the end.
    clickKey(ext.btns, "b");
    expectTabs("abc", 1);
    lv_tabview_set_tab_act(tabs, 99, LV_ANIM_ON);
    expectTabs("abc", 2);
    EXPECT_EQ(events[tabs], Events{LV_EVENT_VALUE_CHANGED});
    EXPECT_EQ(lv_tabview_get_tab(tabs, 3), nullptr);
}

TEST_F(TabView, RemovesATabWithEverythingThatBelongsToIt) {
    // Removing a tab before the active one shifts the index down with its page. Removing the
    // active tab passes its place to the next one, or to the new last one if there is none. Index
    // 3 does not exist and changes nothing.
    const struct {
        uint16_t active, removed;
        const char* remaining;
        uint16_t nowActive;
    } cases[] = {{1, 0, "bc", 0}, {1, 1, "ac", 1}, {1, 2, "ab", 1}, {2, 2, "ab", 1}, {1, 3, "abc", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remaining);
        // Clears what the previous case left, down to a view without tabs, which must then accept
        // new ones.
        while (lv_tabview_get_tab_count(tabs) > 0) {
            lv_tabview_remove_tab(tabs, 0);
        }
        addTabs("abc");
        lv_tabview_set_tab_act(tabs, c.active, LV_ANIM_ON);
        lv_tabview_remove_tab(tabs, c.removed);
        expectTabs(c.remaining, c.nowActive);
    }
}

TEST_F(TabView, PagesFillWhatTheButtonsLeave) {
    addTabs("ab");
    const int buttonHeight = lv_obj_get_height(ext.btns);
    // Tab b is not the active one, so this also shows that a hidden page is kept laid out.
    EXPECT_EQ(coordsOf(pages['b']), area(0, buttonHeight, WIDTH, HEIGHT - buttonHeight));

    lv_obj_set_size(tabs, 500, 300);
    lv_tabview_set_btns_hidden(tabs, true);
    EXPECT_EQ(coordsOf(pages['b']), area(0, 0, 500, 300));
    expectTabs("ab", 0);
}

TEST_F(TabView, ANamelessTabKeepsItsButton) {
    lv_tabview_add_tab(tabs, "");
    lv_tabview_add_tab(tabs, "named");
    // Index 1 is reached only if the tab before this one still counts.
    clickKey(ext.btns, "named");
    EXPECT_EQ(lv_tabview_get_tab_act(tabs), 1);
}

} // namespace
} // namespace test

/*
 * Checks which id a clicked list entry reports and how far the list scrolls.
 */
#include "gui/GuiTest.h"
#include "gui/widgets/List.h"
#include "lvgl/lvgl.h"

namespace {

using namespace orvix;
using testing::ElementsAre;

class ListTest : public test::GuiTest {
protected:
    std::shared_ptr<List> list = place<List>({0, 0, 400, 200});
};

TEST_F(ListTest, ReportsTheIdOfTheClickedEntry) {
    std::vector<int> ids;
    gui.run([&] {
        // Cleared again at once, so neither its text nor its id may turn up later.
        list->add("Stale", 3);
        list->clear();
        list->add("Up one directory", Symbol::UP, -1);
        list->add("Plain", 0);
        // The id needs more than 16 bits and must come back whole, just as the -1 above must keep
        // its sign.
        list->add("No icon", Symbol::NONE, 70000);
        list->setCallback([&](int id) { ids.push_back(id); });
    });
    EXPECT_THAT(gui.visibleTexts(),
                testing::UnorderedElementsAre(LV_SYMBOL_UP, "Up one directory", "Plain", "No icon"));
    gui.click("No icon");
    gui.click(Symbol::UP);
    gui.click("Plain");
    EXPECT_THAT(ids, ElementsAre(70000, -1, 0));
}

TEST_F(ListTest, ScrollsWithoutAnimationAndStopsAtBothEnds) {
    constexpr int ENTRIES = 12;
    gui.run([&] {
        for (int id = 0; id < ENTRIES; id++) {
            list->add(std::to_string(id), id);
        }
    });
    // Reads the visible texts right after the steps, without letting the GUI settle, so a scroll
    // that was still being animated would show the wrong entries.
    const auto scroll = [&](void (List::*step)(), int times) {
        gui.run([&] {
            for (int i = 0; i < times; i++) {
                ((*list).*step)();
            }
        });
        return gui.visibleTexts();
    };

    const auto top = scroll(&List::scrollUp, 1);
    EXPECT_EQ(top.front(), "0");
    EXPECT_NE(scroll(&List::scrollDown, 2), top);
    // As many steps as there are entries are enough to reach the end from anywhere. One more must
    // change nothing, and as many upwards must lead back to the same view as at the start.
    const auto bottom = scroll(&List::scrollDown, ENTRIES);
    EXPECT_EQ(bottom.back(), "11");
    EXPECT_EQ(scroll(&List::scrollDown, 1), bottom);
    EXPECT_EQ(scroll(&List::scrollUp, ENTRIES), top);
}

} // namespace

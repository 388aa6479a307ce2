/*
 * Checks a drop-down list's option text, its selection after clicks and its width limit.
 */
#include "gui/GuiTest.h"
#include "gui/widgets/DropDownList.h"
#include "lvgl/lvgl.h"

namespace {

using namespace orvix;

using DropDownListTest = test::GuiTest;
using Options = std::vector<std::string>;

TEST_F(DropDownListTest, HoldsOneOptionPerLine) {
    // An empty option still takes its line, so {"", "B"} becomes "\nB". Without options the text
    // is empty and the selected index is 0 all the same.
    const std::pair<Options, std::string> cases[] = {{{}, ""}, {{"A"}, "A"}, {{"A", "B"}, "A\nB"}, {{"", "B"}, "\nB"}};
    gui.run([&] {
        for (const auto& [options, text] : cases) {
            const DropDownList list(gui.screen(), options);
            EXPECT_EQ(lv_ddlist_get_options(list.obj()), text);
            EXPECT_EQ(list.getSelectedIndex(), 0);
        }
    });
}

TEST_F(DropDownListTest, ReportsTheOptionThatWasPicked) {
    const auto list = gui.make<DropDownList>(gui.screen(), Options{"Lower", "Upper"});
    // The first click opens the list at its current option, the second picks from the opened list.
    gui.click("Lower");
    gui.click("Upper");
    EXPECT_EQ(gui.run([&] { return list->getSelectedIndex(); }), 1);
    EXPECT_TRUE(gui.shows("Upper"));
    EXPECT_FALSE(gui.shows("Lower"));
}

TEST_F(DropDownListTest, IsNoWiderThanItsLimit) {
    const Options options{"A", "Bravo"};
    gui.run([&] {
        const int natural = DropDownList(gui.screen(), options).getWidth();
        // A window shrunk until no room is left still bounds it.
        for (const auto& [limit, width] :
             {std::pair{natural + 1, natural}, {natural, natural}, {natural - 1, natural - 1}, {0, 1}, {-5, 1}}) {
            // A limit above the natural width changes nothing, one below it cuts the list to the
            // limit, and 0 or -5 are raised to 1 pixel so that the list stays visible.
            const DropDownList list(gui.screen(), options, limit);
            EXPECT_EQ(list.getWidth(), width) << limit;
            EXPECT_TRUE(list.isVisible());
        }
        // 102400 letters need more pixels than 16 bits can count, yet the limit must hold exactly.
        EXPECT_EQ(DropDownList(gui.screen(), {"A", std::string(100 * 1024, 'W')}, 300).getWidth(), 300);
    });
}

} // namespace

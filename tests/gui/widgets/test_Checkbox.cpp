/*
 * Checks that a checkbox calls back for clicks but not for setChecked.
 */
#include "gui/GuiTest.h"
#include "gui/widgets/Checkbox.h"

namespace {

using namespace orvix;
using testing::ElementsAre;

using CheckboxTest = test::GuiTest;

TEST_F(CheckboxTest, ReportsTheUsersChangesOnly) {
    const auto box = gui.make<Checkbox>(gui.screen(), "Show FPS");
    std::vector<bool> reported;
    gui.run([&] {
        box->setCallback([&](bool checked) { reported.push_back(checked); });
        EXPECT_FALSE(box->isChecked());
        // Must not be reported, or the list would begin with true. From here the two clicks go to
        // false and back to true.
        box->setChecked(true);
        EXPECT_TRUE(box->isChecked());
    });
    gui.click("Show FPS");
    gui.click("Show FPS");
    EXPECT_THAT(reported, ElementsAre(false, true));
}

} // namespace

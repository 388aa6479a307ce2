/*
 * Checks a message box's width and which callback its buttons run.
 */
#include "gui/GuiTest.h"
#include "gui/widgets/Container.h"
#include "gui/widgets/MessageBox.h"

namespace {

using namespace orvix;
using testing::ElementsAre;

using MessageBoxTest = test::GuiTest;

TEST_F(MessageBoxTest, CallsTheCallbackOfThePressedLabelAndStays) {
    // Half of 701 is 350.5, which is cut to 350.
    const auto box = gui.make<MessageBox>(place<Container>({0, 0, 701, 400}), "Sure?");
    gui.run([&] {
        box->addButton("Ok", note("ok"));
        box->addButton("Cancel", note("cancel"));
        // Callbacks are found by label, so this button runs the first "Ok" action and its own is
        // not called. Clicking the message text runs none.
        box->addButton("Ok", note("second ok"));
    });
    EXPECT_EQ(gui.areaOf(*box).width, 350);

    gui.click("Cancel");
    gui.click("Sure?");
    gui.click("Ok", 0);
    gui.click("Ok", 1);
    EXPECT_THAT(calls, ElementsAre("cancel", "ok", "ok"));
    EXPECT_THAT(gui.visibleTexts(), ElementsAre("Sure?", "Ok", "Cancel", "Ok"));
}

} // namespace

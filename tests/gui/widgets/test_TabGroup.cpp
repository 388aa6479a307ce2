/*
 * Checks how tabs are chosen and removed and how pages show their scroll bar. The fixture builds
 * three captioned pages, so the visible texts tell both which tabs exist and which page is active.
 * Errors thrown inside gui.run are expected to reach the test body.
 */
#include "gui/GuiTest.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/TabGroup.h"
#include "lvgl/lvgl.h"

namespace {

using namespace orvix;
using testing::ElementsAre;

class TabGroupTest : public test::GuiTest {
protected:
    // Each page gets a caption with its title.
    void SetUp() override {
        gui.run([&] {
            for (const std::string title : {"A", "B", "C"}) {
                pages.push_back(tabs->addTab(tabs, title));
                // The wrapper dies at the end of this statement; setManaged leaves the label
                // itself in the page.
                Label(pages.back(), "Page " + title).setManaged();
            }
        });
    }

    size_t activeTab() {
        return gui.run([&] { return tabs->getActiveTab(); });
    }

    std::shared_ptr<TabGroup> tabs = gui.make<TabGroup>(gui.screen());
    std::vector<std::shared_ptr<Page>> pages;
};

TEST_F(TabGroupTest, ShowsThePageOfTheChosenTab) {
    EXPECT_THAT(gui.visibleTexts(), ElementsAre("A", "B", "C", "Page A"));
    gui.click("C");
    EXPECT_EQ(activeTab(), 2u);
    gui.run([&] { tabs->showTab(pages[1]); });
    EXPECT_THAT(gui.visibleTexts(), ElementsAre("A", "B", "C", "Page B"));
    // The group is a page's parent, not one of its pages, so it is refused.
    EXPECT_THAT([&] { gui.run([&] { tabs->showTab(tabs); }); }, test::throwsRuntimeError("Tab not part of tab group"));
}

TEST_F(TabGroupTest, RemovingATabActivatesTheLastOne) {
    gui.run([&] {
        tabs->setActiveTab(1);
        // B was active and moves from index 1 to 0, but the active tab becomes the last one, C,
        // now at index 1.
        tabs->removeTab(0);
        EXPECT_EQ(tabs->getTabIndex(pages[1]), 0u);
    });
    EXPECT_EQ(activeTab(), 1u);
    EXPECT_THAT(gui.visibleTexts(), ElementsAre("B", "C", "Page C"));

    gui.run([&] { tabs->removeTab(1); });
    // Refused before anything changes: B and its page are still shown afterwards.
    EXPECT_THAT([&] { gui.run([&] { tabs->removeTab(0); }); }, test::throwsRuntimeError("Cannot remove last tab"));
    EXPECT_THAT(gui.visibleTexts(), ElementsAre("B", "Page B"));
}

TEST_F(TabGroupTest, RemovingAnIndexWithoutATabChangesNothing) {
    // 3 is the first index past the end. 65536 would become 0 if it were cut to 16 bits, and tab A
    // would be gone.
    for (const size_t index : {3, 65536}) {
        gui.run([&] { tabs->removeTab(index); });
        EXPECT_THAT(gui.visibleTexts(), ElementsAre("A", "B", "C", "Page A")) << index;
    }
}

TEST_F(TabGroupTest, APageShowsItsScrollBarOnlyWhenAskedTo) {
    // A hundred line breaks make the content taller than the page, so there is something to
    // scroll.
    gui.make<Label>(pages[0], std::string(100, '\n'));
    gui.run([&] {
        EXPECT_THAT(pages[0]->getContentWidth(), testing::AllOf(testing::Gt(750), testing::Le(800)));
        pages[0]->setShowScrollbar(false);
    });
    const auto withoutBar = gui.frame().pixels;
    gui.run([&] { pages[0]->setShowScrollbar(true); });
    EXPECT_FALSE(gui.frame().pixels == withoutBar);
}

} // namespace

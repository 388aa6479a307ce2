/*
 * Covers how containers size themselves, arrange children and stack. Sizes and positions are read
 * inside the same gui.run that sets them, so they must be up to date without waiting for a redraw.
 * Stacking is checked from outside, by the texts that can be seen and the clicks that get through.
 */
#include "gui/GuiTest.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Container.h"
#include "gui/widgets/Label.h"

namespace {

using namespace orvix;
using testing::ElementsAre;

using ContainerTest = test::GuiTest;

TEST_F(ContainerTest, FitsEachAxisOnItsOwn) {
    using Fit = Container::Fit;
    // The child measures 50 by 50, which leaves less than 50 pixels for padding.
    const auto isTight = testing::AllOf(testing::Ge(50), testing::Lt(100));
    const struct {
        Fit horizontal, vertical;
        testing::Matcher<int> width, height;
    } cases[] = {
        {Fit::TIGHT, Fit::NONE, isTight, 200},
        {Fit::FLOOD, Fit::TIGHT, testing::Gt(750), isTight},
        {static_cast<Fit>(9), Fit::FILL, 300, testing::Gt(430)},
    };
    gui.run([&] {
        for (const auto& c : cases) {
            const auto container = std::make_shared<Container>(gui.screen());
            container->setDimensions(300, 200);
            Container child(container);
            child.setDimensions(50, 50);
            container->setFit(c.horizontal, c.vertical);
            EXPECT_THAT(container->getWidth(), c.width);
            EXPECT_THAT(container->getHeight(), c.height);
        }
    });
}

TEST_F(ContainerTest, AGridWrapsItsChildrenIntoRows) {
    const auto grid = place<Container>({0, 0, 280, 400});
    gui.run([&] {
        grid->setLayoutGrid();
        // Two cells of 100 fit into 280, a third does not, so cells[2] starts a second row below
        // cells[0].
        Container cells[] = {Container(grid), Container(grid), Container(grid)};
        for (auto& cell : cells) {
            cell.setDimensions(100, 100);
        }
        EXPECT_GE(cells[1].getX(), cells[0].getX() + 100);
        EXPECT_EQ(cells[1].getY(), cells[0].getY());
        EXPECT_EQ(cells[2].getX(), cells[0].getX());
        EXPECT_GE(cells[2].getY(), cells[0].getY() + 100);
    });
}

TEST_F(ContainerTest, WithoutAParentItFloatsAboveEvenYoungerWidgets) {
    const auto popUp = gui.make<Container>();
    gui.make<Label>(popUp, "Pop-up");
    // Made after the pop-up and still covered by it: the first click lands on the pop-up, and only
    // the one after hiding it reaches the button.
    const auto button = gui.make<Button>(gui.screen(), "Beneath");
    gui.run([&] {
        popUp->setDimensions(300, 200);
        button->setCallback(note("click"));
    });
    EXPECT_THAT(gui.visibleTexts(), ElementsAre("Pop-up"));
    gui.click(*button);

    gui.run([&] { popUp->setVisible(false); });
    gui.click("Beneath");
    EXPECT_THAT(calls, ElementsAre("click"));
}

} // namespace

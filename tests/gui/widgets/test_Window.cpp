/*
 * Checks a window as it is drawn: a test changes the widget inside gui.run and then compares
 * areas, texts, pixels or recorded callback calls. The fixture gives each test the same start, a
 * container with a window captioned "Charts" in it.
 */
#include "gui/GuiTest.h"
#include "gui/widgets/Container.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/Window.h"
#include "lvgl/lvgl.h"

namespace {

using namespace orvix;
using testing::ElementsAre;
using testing::FieldsAre;

class WindowTest : public test::GuiTest {
protected:
    std::shared_ptr<Container> parent = place<Container>({0, 0, 790, 450});
    std::shared_ptr<Window> window = gui.make<Window>(parent, "Charts");
};

TEST_F(WindowTest, TakesItsSizeFromTheParentOnceAndStaysCentred) {
    EXPECT_THAT(gui.areaOf(*window), FieldsAre(5, 0, 780, 450));
    gui.run([&] {
        // The parent grows by 100 in both directions, but the window keeps 780 x 450 and moves to
        // (890 - 780) / 2 = 55 and (550 - 450) / 2 = 50.
        parent->setDimensions(890, 550);
        window->setCaption("EDHL");
    });
    EXPECT_THAT(gui.areaOf(*window), FieldsAre(55, 50, 780, 450));
    EXPECT_THAT(gui.visibleTexts(), ElementsAre("EDHL"));
}

TEST_F(WindowTest, ContentOfTheReportedSizeFitsWithoutScrollBars) {
    const auto content = gui.make<Container>(window);
    gui.run([&] { content->setDimensions(window->getContentWidth(), window->getContentHeight()); });
    const test::Area area = gui.areaOf(*content);
    EXPECT_EQ(area.x, 5);
    EXPECT_EQ(area.width, 775);
    EXPECT_EQ(area.y + area.height, 444);

    const auto before = gui.frame().pixels;
    // Hiding the bars may not change one pixel, which shows that none was drawn.
    gui.run([&] { window->hideScrollbars(); });
    EXPECT_TRUE(gui.frame().pixels == before);
}

TEST_F(WindowTest, HidesTheScrollBarsOfLongContent) {
    gui.make<Label>(window, std::string(100, '\n'));
    const auto before = gui.frame().pixels;
    gui.run([&] { window->hideScrollbars(); });
    EXPECT_FALSE(gui.frame().pixels == before);
}

TEST_F(WindowTest, PlacesSymbolsFromTheRightAndCallsTheLatestCallbackOfEach) {
    const auto plus = gui.run([&] {
        window->setOnClose(note("old close"));
        auto button = window->addSymbol(Symbol::PLUS, note("plus"));
        window->addSymbol(Symbol::MINUS, note("minus"));
        window->setOnClose(note("close"));
        return button;
    });
    EXPECT_LT(gui.find(Symbol::MINUS).x, gui.find(Symbol::PLUS).x);
    EXPECT_LT(gui.find(Symbol::PLUS).x, gui.find(Symbol::CLOSE, 1).x);

    // Both close symbols must run the callback set last, never "old close".
    gui.click(Symbol::CLOSE, 0);
    gui.click(*plus);
    gui.click(Symbol::MINUS);
    gui.click(Symbol::CLOSE, 1);
    EXPECT_THAT(calls, ElementsAre("close", "plus", "minus", "close"));
}

TEST_F(WindowTest, RefusesASymbolWithoutAGlyph) {
    for (const Symbol symbol : {Symbol::NONE, static_cast<Symbol>(99)}) {
        EXPECT_THAT([&] { gui.run([&] { window->addSymbol(symbol, note("none")); }); },
                    test::throwsRuntimeError("Invalid symbol passed to window"));
    }
}

TEST_F(WindowTest, ATitleBarButtonMayOutliveItsWindow) {
    // The temporary window dies at the end of this statement, while button is held until the
    // lambda returns, so the button goes last.
    gui.run([&] { const auto button = Window(parent, "Gone").addSymbol(Symbol::GPS, note("gps")); });
    EXPECT_THAT(gui.visibleTexts(), ElementsAre("Charts"));
}

} // namespace

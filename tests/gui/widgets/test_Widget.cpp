/*
 * Covers what widgets have in common: alignment, ownership between parent and child, click events,
 * callbacks and symbols. Tests that need a screen use the GUI fixture and touch widgets inside
 * gui.run; the last two need none and run as plain tests. Callback results are collected in local
 * vectors, in the fixture's calls or in the log, and are compared after the input.
 */
#include "gui/GuiTest.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Checkbox.h"
#include "gui/widgets/Container.h"
#include "gui/widgets/Keyboard.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/List.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/Slider.h"
#include "gui/widgets/Window.h"
#include "lvgl/lvgl.h"

namespace {

using namespace orvix;
using test::Point;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

using WidgetTest = test::GuiTest;

TEST_F(WidgetTest, KeepsItsAlignmentWhenItsSizeChanges) {
    const auto parent = place<Container>({10, 20, 400, 300});
    const auto other = gui.make<Container>(parent);
    gui.run([&] {
        // Covers x 100 to 150 and y 110 to 170 in the parent, the base for the last two cases
        // below.
        other->setDimensions(50, 60);
        other->setPosition(100, 110);
    });

    const struct {
        const char* name;
        std::function<void(Widget&)> align;
        // Expected for a 40 by 20 widget in a 400 by 300 parent: centred at (400 - 40) / 2 = 180
        // and (300 - 20) / 2 = 140, right at 400 - 40 - 7 = 353, right of the other at 100 + 50 +
        // 7 = 157 and 110 + (60 - 20) / 2 = 130, below it at 110 + 60 + 7 = 177.
        int x, y;
    } cases[] = {
        {"centre", [](Widget& w) { w.centerInParent(); }, 180, 140},
        {"left", [](Widget& w) { w.alignLeftInParent(7); }, 7, 140},
        {"right", [](Widget& w) { w.alignRightInParent(7); }, 353, 140},
        {"top right", [](Widget& w) { w.alignTopRightInParent(7, 9); }, 353, 9},
        {"bottom centre", [](Widget& w) { w.alignInBottomCenter(); }, 180, 280},
        {"top left", [](Widget& w) { w.alignInTopLeft(); }, 0, 0},
        {"right of", [&](Widget& w) { w.alignRightOf(other, 7); }, 157, 130},
        {"below", [&](Widget& w) { w.alignBelow(other, 7); }, 100, 177},
    };
    gui.run([&] {
        for (const auto& c : cases) {
            Container widget(parent);
            // Moves the widget off the origin, so that (0, 0) in the "top left" case can only come
            // from the alignment.
            widget.setPosition(33, 33);
            c.align(widget);
            // Resized after being aligned: the expected positions hold only if the alignment is
            // applied again for the new size.
            widget.setDimensions(40, 20);
            EXPECT_THAT(std::pair(widget.getX(), widget.getY()), FieldsAre(c.x, c.y)) << c.name;
        }
    });
}

TEST_F(WidgetTest, AChildKeepsItsParentAliveAndAManagedOneStaysInIt) {
    std::shared_ptr<Label> child;
    gui.run([&] {
        const auto parent = std::make_shared<Container>(gui.screen());
        parent->setDimensions(300, 200);
        // Once the local parent pointer is gone, this label alone keeps the container alive.
        child = std::make_shared<Label>(parent, "child");
        child->setPosition(0, 50);
        // Both wrappers are temporaries. The managed label stays in its parent, the other is
        // removed from the screen together with its wrapper.
        Label(parent, "managed").setManaged();
        Label(parent, "dropped").setPosition(0, 100);
    });
    EXPECT_THAT(gui.visibleTexts(), ElementsAre("managed", "child"));

    // Takes away the last reference to the old parent, which disappears along with the managed
    // label in it.
    gui.run([&] { child->setParent(gui.screen()); });
    EXPECT_THAT(gui.visibleTexts(), ElementsAre("child"));

    gui.run([&] {
        child->setVisible(false);
        EXPECT_FALSE(child->isVisible());
    });
    EXPECT_THAT(gui.visibleTexts(), IsEmpty());

    gui.run([&] {
        child.reset();
        // No child is left on the screen, so the container and its labels were really deleted and
        // not just hidden.
        EXPECT_EQ(lv_obj_get_child(lv_scr_act(), nullptr), nullptr);
    });
}

TEST_F(WidgetTest, ReportsADragToTheLatestClickHandlerInItsOwnCoordinates) {
    const auto widget = place<Container>({50, 50, 100, 100});
    std::vector<std::tuple<int, int, bool, bool>> events;
    gui.run([&] {
        widget->setClickHandler(note("replaced"));
        widget->setClickHandler([&](int x, int y, bool down, bool up) { events.emplace_back(x, y, down, up); });
        // Comes after the handler is set, which must go on working at the new size.
        widget->setDimensions(110, 110);
    });

    gui.press({60, 70});
    gui.moveTo({60, 70});
    gui.moveTo({90, 80});
    gui.moveTo({20, 300});
    gui.release();
    // The GUI may report an unmoved pointer several times, depending on timing, so equal
    // neighbours are merged before comparing.
    events.erase(std::unique(events.begin(), events.end()), events.end());
    // Positions count from the widget's corner at (50, 50): (60, 70) gives (10, 20) and (90, 80)
    // gives (40, 30). The drag is followed outside the widget too, where (20, 300) gives (-30,
    // 250). Down is set for the first event and up for the last.
    EXPECT_THAT(events, ElementsAre(FieldsAre(10, 20, true, false), FieldsAre(10, 20, false, false),
                                    FieldsAre(40, 30, false, false), FieldsAre(-30, 250, false, false),
                                    FieldsAre(-30, 250, false, true)));
    EXPECT_THAT(calls, IsEmpty());

    events.clear();
    gui.run([&] { widget->setClickable(false); });
    gui.click(Point{60, 70});
    EXPECT_THAT(events, IsEmpty());
}

// Every place where the GUI layer calls the program, first with an empty and then with a throwing callback.
TEST_F(WidgetTest, IgnoresEmptyCallbacksAndLogsThrowingOnes) {
    const auto window = place<Window>({400, 0, 400, 100}, "Window");
    const auto area = place<Container>({0, 0, 50, 50});
    const auto button = place<Button>({60, 0, 0, 0}, "Button");
    const auto checkbox = place<Checkbox>({200, 0, 0, 0}, "Checkbox");
    const auto slider = place<Slider>({0, 70, 300, 20}, 0, 100);
    const auto list = place<List>({0, 100, 200, 100});
    const auto box = place<MessageBox>({400, 100, 400, 0}, "Box");
    const auto keyboard = gui.make<Keyboard>(gui.screen(), place<TextArea>({210, 100, 100, 50}, ""));
    gui.run([&] { list->add("Entry", 0); });

    int round = 0;
    const auto expectLogged = [&](const auto& callback, int exceptions) {
        // A new label for each round, because a message box finds callbacks by label and would run
        // the previous round's otherwise.
        const std::string label = "Answer " + std::to_string(++round);
        gui.run([&] {
            gui.screen()->setOnResize(callback);
            window->addSymbol(Symbol::PLUS, callback);
            area->setClickHandler(callback);
            button->setCallback(callback);
            checkbox->setCallback(callback);
            slider->setCallback(callback);
            list->setCallback(callback);
            box->addButton(label, callback);
            keyboard->setOnOk(callback);
            keyboard->setOnCancel(callback);
        });
        // The round number makes the size differ from the previous one, and likewise the point
        // clicked on the slider below: x is 100, then 200, within its 0 to 300. Repeating the old
        // size or value would be no change to report.
        gui.resize(800 + round, 480);
        gui.click(*area);
        gui.click(Point{100 * round, 80});
        for (const std::string text : {LV_SYMBOL_PLUS, "Button", "Checkbox", "Entry", LV_SYMBOL_OK, LV_SYMBOL_CLOSE}) {
            // In the second round two plus symbols exist, and the last match is the one with the
            // current callback.
            gui.click(gui.findAll(text).back().center());
        }
        gui.click(label);
        EXPECT_EQ(log.count("e: Exception in GUI: "), exceptions);
    };
    expectLogged(nullptr, 0);
    // One exception each for the resize, the slider, the six texts and the box's button make 9;
    // the click on the area adds two, for press and release. The variadic lambda fits all the
    // callback signatures.
    expectLogged([](const auto&...) { throw std::runtime_error("Broken"); }, 11);
}

TEST(Widget, RefusesANullObject) {
    struct Objectless : Widget {
        // The null parent is accepted; it is setObj that throws, and the exception leaves through
        // the constructor.
        Objectless() : Widget(nullptr) { setObj(nullptr); }
    };
    EXPECT_THAT([] { Objectless(); }, test::throwsRuntimeError("NULL object passed to setObj"));
}

TEST(Widget, MapsEachSymbolToItsGlyph) {
    using Symbol = Widget::Symbol;
    std::string glyphs;
    // Joins the glyphs in numeric order, so a swapped pair would show as well as a wrong glyph.
    for (int value = 1; value <= static_cast<int>(Symbol::COPY); value++) {
        glyphs += Widget::symbolToLVSymbol(static_cast<Symbol>(value));
    }
    EXPECT_EQ(glyphs, "\uF00D\uF013\uF00B\uF053\uF054\uF077\uF078\uF079\uF021\uF048\uF051"
                      "\uF04C\uF067\uF068\uF15B\uF07B\uF015\uF124\uF304\uF11C\uF03E\uF0C5");
    // COPY is 22, so 23 is the first value past the end; values outside 1 to 22 must give a null
    // pointer.
    for (const int value : {-1, 0, 23}) {
        EXPECT_EQ(Widget::symbolToLVSymbol(static_cast<Symbol>(value)), nullptr) << value;
    }
}

} // namespace

/*
 * Types keys into the scripted driver and checks which text area they end up in. The driver
 * accepts keys only while it's told that they are wanted, and that depends on whether a keyboard
 * counts as being on the screen. Widgets are changed and read on the GUI thread through gui.run.
 */
#include "gui/GuiTest.h"
#include "gui/widgets/Container.h"
#include "gui/widgets/Keyboard.h"

namespace {

using namespace orvix;
using testing::ElementsAre;

class KeyboardFeedTest : public test::GuiTest {
protected:
    std::string textOf(const std::shared_ptr<TextArea>& area) {
        return gui.run([&] { return area->getText(); });
    }

    std::shared_ptr<Container> container = place<Container>({0, 0, 800, 480});
    // The order of these members matters: the text area needs the container, and the keyboard
    // needs both.
    std::shared_ptr<TextArea> textArea = gui.make<TextArea>(container, "");
    std::shared_ptr<Keyboard> keyboard = gui.make<Keyboard>(container, textArea);
};

TEST_F(KeyboardFeedTest, TypesIntoTheKeyboardsTextArea) {
    // Backspace on empty text does nothing, and it removes a whole character: "é" takes two bytes
    // in UTF-8, yet "Åé\b" leaves "Å" intact.
    const std::pair<const char*, const char*> cases[] = {
        {"\b", ""}, {"EDHX\bL", "EDHL"}, {"a\nb", "a\nb"}, {"éß€", "éß€"}, {"Åé\b", "Å"},
    };
    for (const auto& [keys, text] : cases) {
        gui.run([&] { textArea->setText(""); });
        gui.type(keys);
        EXPECT_EQ(textOf(textArea), text);
    }
}

TEST_F(KeyboardFeedTest, EnterRunsTheOkActionInsteadOfBreakingTheLine) {
    gui.run([&] { keyboard->setOnOk([&] { calls.push_back(textArea->getText()); }); });
    // The action sees the text typed so far. The line break itself is not inserted, so X follows
    // directly.
    gui.type("EDHL\nX");
    EXPECT_THAT(calls, ElementsAre("EDHL"));
    EXPECT_EQ(textOf(textArea), "EDHLX");
}

TEST_F(KeyboardFeedTest, TakesKeysOnlyWhileAKeyboardIsOnTheScreen) {
    const auto popUp = gui.make<Container>();
    const struct {
        const char* name;
        std::function<void()> change;
        bool takesKeys;
    } cases[] = {
        {"keyboard hidden", [&] { keyboard->setVisible(false); }, true},
        {"parent hidden", [&] { container->setVisible(false); }, false},
        {"parent shown again", [&] { container->setVisible(true); }, true},
        {"partly off the screen", [&] { container->setPosition(100, 0); }, false},
        {"back on the screen", [&] { container->setPosition(0, 0); }, true},
        {"on the top layer", [&] { container->setParent(popUp); }, false},
    };
    for (const auto& c : cases) {
        gui.run([&] {
            textArea->setText("");
            c.change();
        });
        gui.type("k");
        EXPECT_EQ(gui.driver().wantsKeyInput(), c.takesKeys) << c.name;
        EXPECT_EQ(textOf(textArea), c.takesKeys ? "k" : "") << c.name;
    }
    // Moves the container out of popUp, which goes out of scope before the fixture's container
    // does.
    gui.run([&] { container->setParent(gui.screen()); });
}

TEST_F(KeyboardFeedTest, DiscardsKeysThatWereQueuedForAKeyboardNowGone) {
    gui.settle();
    // Both steps share one job, so no pass can deliver the key in between. It is queued while
    // still wanted and must be gone when the keyboard returns.
    gui.run([&] {
        gui.driver().pushKeyInput('x');
        container->setVisible(false);
    });
    gui.settle();
    gui.run([&] { container->setVisible(true); });
    gui.type("y");
    EXPECT_EQ(textOf(textArea), "y");
}

TEST_F(KeyboardFeedTest, TheYoungestKeyboardWinsUntilShutDown) {
    const auto youngerArea = gui.make<TextArea>(container, "");
    // The returned pointer is not kept, and the keyboard takes the keys all the same.
    gui.make<Keyboard>(container, youngerArea);
    gui.type("k");
    EXPECT_EQ(textOf(youngerArea), "k");
    EXPECT_EQ(textOf(textArea), "");

    gui.toolkit().destroyNativeWindow();
    EXPECT_FALSE(gui.driver().wantsKeyInput());
}

} // namespace

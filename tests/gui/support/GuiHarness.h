// Works a running GUI like a user would, from the test's thread. Every action returns once the
// GUI has dealt with it; one that can't be carried out throws, which fails the test.
#pragma once

#include "gui/LVGLToolkit.h"
#include "gui/support/ScreenContent.h"
#include "gui/support/ScriptedDriver.h"

#include <future>

namespace test {

class GuiHarness {
public:
    using Symbol = orvix::Widget::Symbol;

    // Starts a toolkit of its own, and stops it on destruction.
    GuiHarness();

    // Works a toolkit that someone else made on the driver, and leaves it running.
    GuiHarness(std::shared_ptr<ScriptedDriver> driver, std::shared_ptr<orvix::LVGLToolkit> toolkit);

    ~GuiHarness();
    GuiHarness(const GuiHarness&) = delete;
    GuiHarness& operator=(const GuiHarness&) = delete;

    ScriptedDriver& driver() { return *scriptedDriver; }
    orvix::LVGLToolkit& toolkit() { return *guiToolkit; }
    std::shared_ptr<orvix::Screen> screen() { return guiToolkit->screen(); }

    // Runs the function on the GUI thread and hands back its result or its exception.
    template <typename Function>
    auto run(Function function) {
        std::packaged_task<decltype(function())()> task(std::move(function));
        runJob([&task] { task(); });
        return task.get_future().get();
    }

    // Builds a widget, timer or app on the GUI thread. It lives until the harness goes, so that
    // the test's thread never is the one to destroy it under a running GUI.
    template <typename T, typename... Args>
    std::shared_ptr<T> make(Args&&... args) {
        auto object = run([&] { return std::make_shared<T>(std::forward<Args>(args)...); });
        objects.push_back(object);
        return object;
    }

    // Asks the condition on the GUI thread until it holds. False after a generous time-out.
    [[nodiscard]] bool waitUntil(const std::function<bool()>& condition);

    // Lets posted jobs and the jobs they post run, and brings the frame up to date.
    void settle();

    void press(Point point);
    void moveTo(Point point);
    void release();
    void click(Point point);
    void click(const orvix::Widget& widget);
    void drag(Point from, Point to);
    void wheel(int direction, Point point);

    // The physical keyboard: UTF-8, with "\b" for backspace and "\n" for enter.
    void type(const std::string& text);

    void resize(int width, int height);

    // Texts are those of labels, text areas, drop-down lists, tab buttons, message-box buttons
    // and keys, symbols included. Visible is what a user can see: not hidden, scrolled away or
    // covered. They come ordered top to bottom, then left to right.
    std::vector<std::string> visibleTexts();

    // Where exactly this text is visible.
    std::vector<Area> findAll(const std::string& text);
    std::vector<Area> findAll(Symbol symbol);

    // Wait for the text to be visible; the index picks among several.
    Area find(const std::string& text, size_t index = 0);
    Area find(Symbol symbol, size_t index = 0);
    void click(const std::string& text, size_t index = 0);
    void click(Symbol symbol, size_t index = 0);

    // Whether a visible text contains the fragment: now, or before the time-out.
    bool shows(const std::string& fragment);
    [[nodiscard]] bool waitForText(const std::string& fragment);

    Area areaOf(const orvix::Widget& widget);

    // All three bring the frame up to date first.
    Frame frame();
    uint32_t pixel(Point point);
    void snapshot(const std::string& name);

private:
    void runJob(const std::function<void()>& job);
    void feedPointer(const orvix::PointerState& state, const std::vector<orvix::PointerState>& changes = {});

    std::shared_ptr<ScriptedDriver> scriptedDriver;
    std::shared_ptr<orvix::LVGLToolkit> guiToolkit;
    bool ownsToolkit = false;
    std::vector<std::shared_ptr<void>> objects;
    orvix::PointerState pointer;
};

} // namespace test

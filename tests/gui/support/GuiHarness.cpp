/*
 * Lets the test's thread work the GUI by posting jobs to the GUI thread and waiting for them.
 * Access to widgets goes through run and so through runJob, which copes with discarded jobs.
 * Gestures end in feedPointer, which scripts the driver, waits until the GUI has read the pointer
 * and then settles. Lookups read the visible texts afresh on each attempt until the wanted one
 * appears.
 */
#include "gui/support/GuiHarness.h"

#include "lvgl/lvgl.h"
#include "support/Process.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <codecvt>
#include <locale>

namespace test {

namespace {

// The longest chain of jobs posting jobs that settle sees through. It can't wait for an empty
// queue, because a job may post itself for as long as it likes.
constexpr int SETTLE_PASSES = 4;

// A drag is fed as this many moves, each read by the GUI before the next is sent.
constexpr int DRAG_STEPS = 4;

void require(bool happened, const std::string& what) {
    if (!happened) {
        throw std::runtime_error("Timed out waiting for " + what);
    }
}

// A symbol is a piece of text to LVGL, so looking one up or clicking it works like any other text.
std::string textOf(orvix::Widget::Symbol symbol) {
    return orvix::Widget::symbolToLVSymbol(symbol);
}

} // namespace

GuiHarness::GuiHarness()
    : scriptedDriver(std::make_shared<ScriptedDriver>()),
      guiToolkit(std::make_shared<orvix::LVGLToolkit>(scriptedDriver)), ownsToolkit(true) {}

// ownsToolkit keeps its default of false, so the destructor leaves this toolkit running.
GuiHarness::GuiHarness(std::shared_ptr<ScriptedDriver> driver, std::shared_ptr<orvix::LVGLToolkit> toolkit)
    : scriptedDriver(std::move(driver)), guiToolkit(std::move(toolkit)) {}

GuiHarness::~GuiHarness() {
    const auto releaseObjects = [this] {
        while (!objects.empty()) {
            // Newest first, so that an object goes before those it may have been built on. Leaving
            // it to the vector wouldn't guarantee an order.
            objects.pop_back();
        }
    };
    if (ownsToolkit) {
        // A toolkit of our own is stopped first, after which the objects can be released on this
        // thread. A borrowed one keeps running, so there the release has to happen on the GUI
        // thread.
        guiToolkit->destroyNativeWindow();
    } else if (!objects.empty() && screen()) {
        // An exception leaving a destructor would end the whole test program; this records it as a
        // failure instead.
        EXPECT_NO_THROW(run(releaseObjects));
    }
    // Finds an empty list if the GUI thread has done the work, and otherwise releases what is
    // left.
    releaseObjects();
}

// The toolkit discards a job when an earlier one of the same pass throws, hence the retries.
void GuiHarness::runJob(const std::function<void()>& job) {
    // Owned by the queued job alone. If the toolkit discards the job, the promise dies unfulfilled
    // and the waiting future reports that as a future_error.
    struct Attempt {
        // Set by whoever comes first: the GUI thread to run the job, or the test to give it up.
        std::atomic<bool> claimed{false};
        std::promise<void> done;
    };

    const bool ran = eventually([&] {
        auto attempt = std::make_shared<Attempt>();
        const std::weak_ptr<Attempt> observer = attempt;
        auto done = attempt->done.get_future();
        // The job may be captured by reference because runJob doesn't return while an attempt
        // could still use it: an abandoned attempt is marked as claimed and leaves the job alone.
        guiToolkit->executeLater([&job, attempt = std::move(attempt)] {
            if (!attempt->claimed.exchange(true)) {
                // Must not throw, or the attempt would look discarded and the job would run again.
                // Jobs from run keep to this, as a packaged_task stores the exception of its
                // function.
                job();
                attempt->done.set_value();
            }
        });

        if (done.wait_for(PATIENCE) == std::future_status::timeout) {
            // After the time-out the attempt is either still queued, and is then claimed here and
            // given up, or it is already running or gone. In the last two cases get below waits
            // for its end or throws at once.
            if (const auto queued = observer.lock(); queued && !queued->claimed.exchange(true)) {
                return false;
            }
        }
        try {
            done.get();
            return true;
        } catch (const std::future_error&) {
            return false;
        }
    });
    require(ran, "the GUI thread");
}

bool GuiHarness::waitUntil(const std::function<bool()>& condition) {
    return eventually([&] { return run(condition); });
}

void GuiHarness::settle() {
    for (int pass = 0; pass < SETTLE_PASSES; pass++) {
        runJob([] {});
    }
    run([] { lv_refr_now(nullptr); });
}

// The state itself is read only once the queued changes are used up. Scripting on the GUI thread
// keeps a read from slipping in between.
void GuiHarness::feedPointer(const orvix::PointerState& state, const std::vector<orvix::PointerState>& changes) {
    // Remembered for moveTo, which keeps the button as it is, and for release, which keeps the
    // position.
    pointer = state;
    // The count is taken in the same job as the scripting, so a higher count later proves a read
    // that came after it.
    const int readsBefore = run([&] {
        for (const auto& change : changes) {
            driver().pushButtonChange(change);
        }
        driver().setPointer(state);
        return driver().pointerReads();
    });
    require(eventually([&] { return driver().pointerReads() > readsBefore; }), "the pointer to be read");
    settle();
}

void GuiHarness::press(Point point) {
    feedPointer({point.x, point.y, true});
}

void GuiHarness::moveTo(Point point) {
    feedPointer({point.x, point.y, pointer.pressed});
}

void GuiHarness::release() {
    feedPointer({pointer.x, pointer.y, false});
}

void GuiHarness::click(Point point) {
    // The press goes in as a queued change and the release as the final state. The GUI sees both,
    // however short the click.
    feedPointer({point.x, point.y, false}, {{point.x, point.y, true}});
}

void GuiHarness::click(const orvix::Widget& widget) {
    click(areaOf(widget).center());
}

void GuiHarness::click(const std::string& text, size_t index) {
    click(find(text, index).center());
}

void GuiHarness::click(Symbol symbol, size_t index) {
    click(textOf(symbol), index);
}

void GuiHarness::drag(Point from, Point to) {
    press(from);
    for (int step = 1; step <= DRAG_STEPS; step++) {
        // Multiplies before dividing, so the last step lands exactly on the target: from 10 to 21
        // the moves go to 12, 15, 18 and 21.
        moveTo({from.x + (to.x - from.x) * step / DRAG_STEPS, from.y + (to.y - from.y) * step / DRAG_STEPS});
    }
    release();
}

void GuiHarness::wheel(int direction, Point point) {
    // The pointer has to be there first, since a wheel step goes to whatever lies under it.
    moveTo(point);
    driver().turnWheel(direction);
    require(eventually([this] { return !driver().hasPendingWheelStep(); }), "the wheel to be read");
    settle();
}

void GuiHarness::type(const std::string& text) {
    // A keyboard that has just appeared must have been noticed, or the keys are dropped.
    settle();
    // Sends one key per code point, not per byte: "ö" is two bytes but a single key. Text that
    // isn't valid UTF-8 throws.
    for (const char32_t code : std::wstring_convert<std::codecvt_utf8<char32_t>, char32_t>().from_bytes(text)) {
        driver().pushKeyInput(code);
    }
    settle();
}

void GuiHarness::resize(int width, int height) {
    driver().resize(width, height);
    settle();
}

std::vector<std::string> GuiHarness::visibleTexts() {
    std::vector<std::string> texts;
    for (auto& visible : run(readVisibleTexts)) {
        texts.push_back(std::move(visible.text));
    }
    return texts;
}

std::vector<Area> GuiHarness::findAll(const std::string& text) {
    std::vector<Area> areas;
    for (const auto& visible : run(readVisibleTexts)) {
        if (visible.text == text) {
            areas.push_back(visible.area);
        }
    }
    return areas;
}

std::vector<Area> GuiHarness::findAll(Symbol symbol) {
    return findAll(textOf(symbol));
}

Area GuiHarness::find(const std::string& text, size_t index) {
    std::vector<Area> areas;
    // Each attempt replaces the list, so the area returned comes from the attempt that succeeded.
    // Index 1 needs at least two matches.
    if (!eventually([&] { return (areas = findAll(text)).size() > index; })) {
        throw std::runtime_error("\"" + text + "\" is not among " + testing::PrintToString(visibleTexts()));
    }
    return areas[index];
}

Area GuiHarness::find(Symbol symbol, size_t index) {
    return find(textOf(symbol), index);
}

bool GuiHarness::shows(const std::string& fragment) {
    const auto texts = visibleTexts();
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& text) { return text.find(fragment) != std::string::npos; });
}

bool GuiHarness::waitForText(const std::string& fragment) {
    return eventually([&] { return shows(fragment); });
}

Area GuiHarness::areaOf(const orvix::Widget& widget) {
    return run([&] { return screenAreaOf(widget.obj()); });
}

Frame GuiHarness::frame() {
    // Drawing and copying share one job, so no other job can change the screen in between.
    return run([this] {
        lv_refr_now(nullptr);
        return driver().frame();
    });
}

uint32_t GuiHarness::pixel(Point point) {
    // Redraws and fetches the whole frame for a single pixel; to compare several, take one frame
    // and look them up there.
    return frame().at(point.x, point.y);
}

void GuiHarness::snapshot(const std::string& name) {
    // The copy keeps the pixels alive while saveSnapshot works on the bare pointer.
    const Frame picture = frame();
    saveSnapshot(name, picture.pixels.data(), picture.width, picture.height);
}

} // namespace test

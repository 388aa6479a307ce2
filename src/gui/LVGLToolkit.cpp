/*
 * Runs LVGL on a thread of its own and ties it to a GUIDriver, which receives the drawn pixels and
 * supplies pointer, wheel and keys. The constructor sets up driver, LVGL, display and input in
 * that order before it starts the thread. Each pass of the loop then serves LVGL, posted jobs,
 * wheel and keyboard, and finally advances LVGL's clock. Other threads reach LVGL by posting
 * through executeLater.
 */
#include "gui/LVGLToolkit.h"

#include "gui/Callbacks.h"
#include "gui/KeyboardFeed.h"
#include "platform/CrashHandler.h"
#include "platform/Platform.h"

#include <algorithm>
#include <chrono>

namespace orvix {

namespace {

constexpr int INITIAL_WIDTH = 800;
constexpr int INITIAL_HEIGHT = 480;
constexpr uint16_t THEME_HUE = 210;
constexpr std::chrono::milliseconds PASS_PAUSE{1};

// Holds a whole screen, so that every area is drawn and flushed in one piece.
constexpr uint32_t DRAW_BUFFER_PIXELS = LV_HOR_RES_MAX * LV_VER_RES_MAX;

// The GUI layer is set up once per process and refers to these for good. The drivers' user data
// is the live toolkit, or null.
bool lvglIsInitialized = false;
lv_disp_buf_t lvDispBuf;
lv_disp_drv_t lvDriver;
lv_indev_drv_t inputDriver;

// Left uninitialised: the system then commits only the pages that a window's size needs.
uint32_t* drawBuffer() {
    static const std::unique_ptr<uint32_t[]> buffer(new uint32_t[DRAW_BUFFER_PIXELS]);
    return buffer.get();
}

void logFromLvgl(lv_log_level_t level, const char* file, uint32_t line, const char* description) {
    const auto log = level == LV_LOG_LEVEL_ERROR  ? logger::error
                     : level == LV_LOG_LEVEL_WARN ? logger::warn
                                                  : logger::verbose;
    log("GUI: %s:%d %s", file, static_cast<int>(line), description);
}

void initLvgl() {
    if (lvglIsInitialized) {
        return;
    }
    // Registered ahead of lv_init so that messages from the initialization are logged too.
    lv_log_register_print_cb(logFromLvgl);
    lv_init();
    lv_theme_set_current(lv_theme_night_init(THEME_HUE, &lv_font_roboto_20));
    lvglIsInitialized = true;
}

void setResolution(int width, int height) {
    // The draw buffer has room for no more than these maxima, so a larger window does not enlarge
    // the GUI beyond them.
    lvDriver.hor_res = std::min(width, LV_HOR_RES_MAX);
    lvDriver.ver_res = std::min(height, LV_VER_RES_MAX);
}

PointerState currentPointer(GUIDriver& driver) {
    PointerState pointer;
    driver.readPointerState(pointer.x, pointer.y, pointer.pressed);
    return pointer;
}

// Each read takes at most one queued change. After a quick click the first read yields the press,
// the second the release, and the third samples the pointer again.
PointerState nextPointerSample(GUIDriver& driver) {
    const auto change = driver.popButtonChange();
    return change ? *change : currentPointer(driver);
}

} // namespace

LVGLToolkit::LVGLToolkit(std::shared_ptr<GUIDriver> guiDriver) : driver(std::move(guiDriver)) {
    driver->init(INITIAL_WIDTH, INITIAL_HEIGHT);
    initLvgl();
    initDisplayDriver();
    initInputDriver();
    mainScreen = std::make_shared<Screen>();

    // Has to be true before the thread starts, or guiLoop would end at once.
    keepAlive = true;
    guiThread = std::make_unique<std::thread>(&LVGLToolkit::guiLoop, this);
}

LVGLToolkit::~LVGLToolkit() {
    logger::verbose("~LVGLToolkit");
    // The GUI thread reads the drivers' user data, so it has to be gone first.
    destroyNativeWindow();
    inputDriver.user_data = nullptr;
    lvDriver.user_data = nullptr;
    // The callback captures this toolkit, while the shared driver may outlive it.
    driver->setResizeCallback(nullptr);
}

void LVGLToolkit::initDisplayDriver() {
    // Read before lv_disp_drv_init, which resets the struct. Null means that no toolkit in this
    // process has registered the display yet.
    const bool registered = lvDriver.buffer != nullptr;

    lv_disp_buf_init(&lvDispBuf, drawBuffer(), nullptr, DRAW_BUFFER_PIXELS);
    lv_disp_drv_init(&lvDriver);
    lvDriver.user_data = this;
    lvDriver.buffer = &lvDispBuf;
    lvDriver.flush_cb = [](lv_disp_drv_t* display, const lv_area_t* area, lv_color_t* pixels) {
        if (const auto* self = static_cast<LVGLToolkit*>(display->user_data)) {
            // Compiles only with 32-bit LVGL colours, as blit takes the address of full as a
            // pointer to uint32_t.
            self->driver->blit(area->x1, area->y1, area->x2, area->y2, &pixels->full);
        }
        // Called even without a toolkit, since LVGL waits for it before it reuses the draw buffer.
        lv_disp_flush_ready(display);
    };
    setResolution(INITIAL_WIDTH, INITIAL_HEIGHT);

    driver->setResizeCallback([this](int width, int height) {
        // A resize arrives on the thread that calls GUIDriver::resize, and LVGL is not
        // thread-safe, so the change is posted to the GUI thread.
        executeLater([width, height] {
            setResolution(width, height);
            lv_disp_drv_update(lv_disp_get_default(), &lvDriver);
        });
    });

    if (registered) {
        lv_disp_drv_update(lv_disp_get_default(), &lvDriver);
    } else {
        lv_disp_drv_register(&lvDriver);
    }
}

void LVGLToolkit::initInputDriver() {
    const bool registered = inputDriver.read_cb != nullptr;

    lv_indev_drv_init(&inputDriver);
    inputDriver.type = LV_INDEV_TYPE_POINTER;
    inputDriver.user_data = this;
    inputDriver.read_cb = [](lv_indev_drv_t* input, lv_indev_data_t* data) {
        if (const auto* self = static_cast<LVGLToolkit*>(input->user_data)) {
            const PointerState pointer = nextPointerSample(*self->driver);
            data->point = {pointer.x, pointer.y};
            data->state = pointer.pressed ? LV_INDEV_STATE_PR : LV_INDEV_STATE_REL;
        }
        // False tells LVGL that no further sample is waiting, so a queued release is left for the
        // next read.
        return false;
    };

    if (registered) {
        lv_indev_drv_update(lv_indev_get_next(nullptr), &inputDriver);
    } else {
        lv_indev_drv_register(&inputDriver);
    }
}

void LVGLToolkit::guiLoop() {
    const crash::ThreadRegistration registration;
    logger::verbose("LVGL thread has id %d", platform::getThreadId());

    // Measured from the start rather than per pass: rounding each pass down to whole milliseconds
    // would make every timer, and with them the stopwatch, run slow.
    const int64_t start = platform::measureTime();
    int64_t tickedMillis = 0;

    while (keepAlive) {
        // A step that throws skips the later steps of this pass.
        runGuarded([this] {
            lv_task_handler();
            runPendingJobs();
            handleMouseWheel();
            handleKeyboard();
        });
        std::this_thread::sleep_for(PASS_PAUSE);

        // With 10 ms ticked and 13 elapsed, the step is 3. It is at least 1, and because
        // tickedMillis counts that forced millisecond, a later step shrinks to make up for it. The
        // minimum also keeps a negative difference out of the unsigned cast.
        const int64_t step = std::max<int64_t>(1, platform::getElapsedMillis(start) - tickedMillis);
        tickedMillis += step;
        lv_tick_inc(static_cast<uint32_t>(step));
    }
    logger::verbose("LVGL thread destroyed");
}

void LVGLToolkit::executeLater(Job job) {
    std::lock_guard lock(guiMutex);
    // After a stop, new jobs are dropped silently, and one still queued when the loop ends does
    // not run.
    if (keepAlive) {
        pendingJobs.push_back(std::move(job));
    }
}

void LVGLToolkit::runPendingJobs() {
    std::vector<Job> jobs;
    {
        // Jobs run with the mutex free, so they can call executeLater themselves. What they post
        // waits for the next pass.
        std::lock_guard lock(guiMutex);
        jobs.swap(pendingJobs);
    }
    // Each on its own: a job that fails must not take the others posted with it along.
    for (const Job& job : jobs) {
        runGuarded(job);
    }
}

void LVGLToolkit::setMouseWheelCallback(MouseWheelCallback callback) {
    std::lock_guard lock(guiMutex);
    // The old callback ends up in the parameter, which is destroyed after the lock is released.
    mouseWheelCallback.swap(callback);
}

void LVGLToolkit::handleMouseWheel() {
    const int direction = driver->getWheelDirection();
    if (direction == 0) {
        return;
    }

    MouseWheelCallback callback;
    {
        std::lock_guard lock(guiMutex);
        // Called from a copy outside the lock, so that the callback may replace itself.
        callback = mouseWheelCallback;
    }
    if (callback) {
        const PointerState pointer = currentPointer(*driver);
        callback(direction, pointer.x, pointer.y);
    }
}

void LVGLToolkit::handleKeyboard() {
    lv_obj_t* keyboard = searchActiveKeyboard();
    // The queue is drained even without a keyboard, so that stale codes do not land in one that
    // opens later.
    while (const uint32_t code = driver->popKeyPress()) {
        if (keyboard) {
            feedKey(keyboard, code);
            // An OK action may have put another keyboard in this one's place.
            keyboard = searchActiveKeyboard();
        }
    }
    driver->setWantKeyInput(keyboard != nullptr);
}

void LVGLToolkit::signalStop() {
    // Only asks the loop to end after its current pass. It does not wait, so a job on the GUI
    // thread may call it.
    keepAlive = false;
}

void LVGLToolkit::destroyNativeWindow() {
    // Makes a repeated call harmless, such as the destructor's after an explicit one.
    if (!guiThread) {
        return;
    }
    signalStop();
    // Must not run on the GUI thread, which cannot join itself. The screen is released only after
    // the join, when the loop no longer uses LVGL.
    guiThread->join();
    guiThread.reset();
    mainScreen.reset();

    driver->setWantKeyInput(false);
    driver->hidePanel();
    driver->killWindow();
}

void LVGLToolkit::createNativeWindow(const std::string& title) {
    driver->createWindow(title);
}

bool LVGLToolkit::hasNativeWindow() {
    return driver->hasWindow();
}

void LVGLToolkit::pauseNativeWindow() {
    // Unlike destroyNativeWindow, this leaves the GUI thread and the screen alive.
    driver->killWindow();
}

void LVGLToolkit::createPanel(int left, int bottom, int width, int height, bool captureWindow) {
    driver->createPanel(left, bottom, width, height, captureWindow);
}

void LVGLToolkit::hidePanel() {
    driver->hidePanel();
}

void LVGLToolkit::sendLeftClick(bool down) {
    driver->passLeftClick(down);
}

void LVGLToolkit::setBrightness(float factor) {
    driver->setBrightness(factor);
}

float LVGLToolkit::getBrightness() {
    return driver->getBrightness();
}

} // namespace orvix

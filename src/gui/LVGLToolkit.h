// Binds the GUI layer to a window driver and owns the GUI thread with its job queue.
// One toolkit exists at a time; while its thread runs, no other thread may touch a widget.
#pragma once

#include "gui/GUIDriver.h"
#include "gui/widgets/Screen.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvix {

class LVGLToolkit {
public:
    using Job = std::function<void()>;
    using MouseWheelCallback = std::function<void(int direction, int x, int y)>;

    // Sets the GUI size to 800 x 480 and starts the GUI thread.
    explicit LVGLToolkit(std::shared_ptr<GUIDriver> guiDriver);
    ~LVGLToolkit();
    LVGLToolkit(const LVGLToolkit&) = delete;
    LVGLToolkit& operator=(const LVGLToolkit&) = delete;

    // Any thread. Jobs run on the GUI thread in posting order; one that throws is logged and the
    // others still run. After signalStop they are dropped.
    void executeLater(Job job);
    void setMouseWheelCallback(MouseWheelCallback callback);
    void signalStop();

    // Main thread.
    void createNativeWindow(const std::string& title);
    bool hasNativeWindow();
    void pauseNativeWindow();
    void createPanel(int left, int bottom, int width, int height, bool captureWindow);
    void hidePanel();
    void sendLeftClick(bool down);

    // Main thread. Joins the GUI thread, after which the caller may release the remaining widgets.
    void destroyNativeWindow();

    // GUI thread.
    std::shared_ptr<Screen>& screen() { return mainScreen; }
    void setBrightness(float factor);
    float getBrightness();

private:
    void initDisplayDriver();
    void initInputDriver();
    void guiLoop();
    void runPendingJobs();
    void handleMouseWheel();
    void handleKeyboard();

    MouseWheelCallback mouseWheelCallback;
    std::recursive_mutex guiMutex;
    std::vector<Job> pendingJobs;
    std::shared_ptr<GUIDriver> driver;
    std::unique_ptr<std::thread> guiThread;
    std::atomic<bool> keepAlive{false};
    std::shared_ptr<Screen> mainScreen;
};

} // namespace orvix

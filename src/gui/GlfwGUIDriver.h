// The desktop window: shows the frame buffer as one OpenGL texture at 1.5 times the GUI size and
// feeds mouse and keyboard back. Everything that touches the window belongs to the main thread.
#pragma once

#include "gui/ClipboardRelay.h"
#include "gui/GUIDriver.h"

#include <chrono>

struct GLFWwindow;

namespace orvix {

class GlfwGUIDriver : public GUIDriver {
public:
    void init(int width, int height) override;
    void createWindow(const std::string& title) override;
    bool hasWindow() override;
    void killWindow() override;
    void blit(int x1, int y1, int x2, int y2, const uint32_t* pixels) override;
    void readPointerState(int& x, int& y, bool& pressed) override;
    int getWheelDirection() override;
    void setBrightness(float factor) override;
    float getBrightness() override;
    ~GlfwGUIDriver() override;

    // One pass of the event loop, lasting about one screen refresh. False once there is no window.
    bool handleEvents();

    // Whole milliseconds that the last frame took before its buffer swap.
    int getLastDrawTime() const { return lastDrawTime; }

    void onQuit();

protected:
    void resizeBuffer(int width, int height) override;

private:
    using Clock = std::chrono::steady_clock;

    void installCallbacks();
    void createTexture();
    void defineTexture();
    void uploadChangedBuffer();
    void render();
    void destroyWindow();

    void onCursorMove(double x, double y);
    void placePointer(double x, double y);
    void onMouseButton(int button, int action);
    void onScroll(double yOffset);
    void onKey(int key, int action);

    std::mutex drawMutex;
    GLFWwindow* window = nullptr;
    unsigned texture = 0;
    std::atomic<int> lastDrawTime{0};
    std::atomic<float> brightness{1.0f};
    bool needsRedraw = false;
    std::atomic<int> mouseX{0};
    std::atomic<int> mouseY{0};
    std::atomic<int> wheelDirection{0};
    std::atomic<bool> mousePressed{false};
    // The last position GLFW reported, in window coordinates; main thread only.
    double reportedX = 0;
    double reportedY = 0;
    // The window no longer shows the buffer at the current brightness.
    std::atomic<bool> windowOutdated{false};
    std::optional<ClipboardRelay> clipboard;
};

} // namespace orvix

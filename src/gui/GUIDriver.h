// The window driver behind the GUI: owns the frame buffer and the queued input, while a
// concrete driver supplies the window, the pointer and the wheel.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orvix {

// The pointer in GUI pixels and its left button.
struct PointerState {
    int x = 0;
    int y = 0;
    bool pressed = false;
};

class GUIDriver {
public:
    using ResizeCallback = std::function<void(int width, int height)>;

    // Every other key code is a Unicode code point.
    static constexpr uint32_t KEY_BACKSPACE = 8;
    static constexpr uint32_t KEY_ENTER = 10;

    GUIDriver() = default;
    GUIDriver(const GUIDriver&) = delete;
    GUIDriver& operator=(const GUIDriver&) = delete;

    virtual void init(int width, int height);
    virtual void createWindow(const std::string& title) = 0;
    virtual bool hasWindow() = 0;
    virtual void killWindow() = 0;
    virtual void createPanel(int left, int bottom, int width, int height, bool captureWindow);
    virtual void hidePanel();

    // Copies the part of the inclusive area that lies inside the frame buffer. Takes no lock:
    // a driver that touches the buffer on another thread overrides it.
    virtual void blit(int x1, int y1, int x2, int y2, const uint32_t* pixels);

    virtual void readPointerState(int& x, int& y, bool& pressed) = 0;

    // +1, -1 or 0 since the last call.
    virtual int getWheelDirection() = 0;

    virtual void setWantKeyInput(bool want);

    // The oldest queued key code, or 0 when there is none.
    virtual uint32_t popKeyPress();

    virtual void setBrightness(float factor) = 0;
    virtual float getBrightness() = 0;
    virtual void passLeftClick(bool down);
    virtual ~GUIDriver();

    void setResizeCallback(ResizeCallback callback);

    // Changes the GUI size and tells the resize callback. A size below one pixel is ignored.
    void resize(int width, int height);

    int width() const { return bufferWidth; }
    int height() const { return bufferHeight; }
    uint32_t* data() { return buffer.data(); }

    bool wantsKeyInput() const { return wantKeys; }
    void pushKeyInput(uint32_t code);

    // Presses and releases are queued as well as sampled, so that a click which begins and
    // ends between two reads of the pointer still reaches the GUI.
    void pushButtonChange(const PointerState& change);
    std::optional<PointerState> popButtonChange();

protected:
    // The step of a resize that changes size and pixels, for a driver to wrap in its frame lock.
    virtual void resizeBuffer(int width, int height);

private:
    ResizeCallback resizeCallback;
    std::mutex keyMutex;
    std::atomic<bool> wantKeys{false};
    std::atomic<int> bufferWidth{0};
    std::atomic<int> bufferHeight{0};
    std::vector<uint32_t> buffer;
    std::deque<uint32_t> keyPresses;
    std::mutex buttonMutex;
    std::deque<PointerState> buttonChanges;
};

} // namespace orvix

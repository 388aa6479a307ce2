// A window driver without a window: the test sets the input and reads the frame back.
// Every operation may be called from any thread.
#pragma once

#include "gui/GUIDriver.h"

namespace test {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels.at(static_cast<size_t>(y) * width + x); }
};

class ScriptedDriver : public orvix::GUIDriver {
public:
    // Keys and sizes go in through the base's pushKeyInput and resize.
    void setPointer(const orvix::PointerState& state);
    void turnWheel(int direction) { wheelDirection = direction; }

    Frame frame();
    bool hasPendingWheelStep() const { return wheelDirection != 0; }
    int pointerReads() const { return reads; }
    int blitCount() const { return blits; }

    // The window and panel operations so far, e.g. "createWindow Title" or "createPanel 1 2 3 4 1".
    std::vector<std::string> calls();

    void createWindow(const std::string& title) override;
    bool hasWindow() override { return windowOpen; }
    void killWindow() override;
    void createPanel(int left, int bottom, int width, int height, bool captureWindow) override;
    void hidePanel() override;
    void blit(int x1, int y1, int x2, int y2, const uint32_t* pixels) override;
    void readPointerState(int& x, int& y, bool& pressed) override;
    int getWheelDirection() override { return wheelDirection.exchange(0); }
    void setBrightness(float factor) override { brightness = factor; }
    float getBrightness() override { return brightness; }
    void passLeftClick(bool down) override;

protected:
    void resizeBuffer(int width, int height) override;

private:
    void record(std::string call);

    std::mutex mutex;
    orvix::PointerState pointer;
    std::vector<std::string> recordedCalls;
    std::atomic<int> wheelDirection{0};
    std::atomic<int> reads{0};
    std::atomic<int> blits{0};
    std::atomic<float> brightness{1.0f};
    std::atomic<bool> windowOpen{false};
};

} // namespace test

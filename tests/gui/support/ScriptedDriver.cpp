/*
 * Keeps the picture, the pointer and a log of window calls in memory, so that a test thread and
 * the GUI thread can work on them at once. One mutex guards all three; the counters and flags are
 * atomics that are read without it. Pixels go in through blit and come back out as a copy from
 * frame.
 */
#include "gui/support/ScriptedDriver.h"

#include "platform/Platform.h"

namespace test {

void ScriptedDriver::setPointer(const orvix::PointerState& state) {
    std::lock_guard lock(mutex);
    pointer = state;
}

void ScriptedDriver::readPointerState(int& x, int& y, bool& pressed) {
    std::lock_guard lock(mutex);
    x = pointer.x;
    y = pointer.y;
    pressed = pointer.pressed;
    reads++;
}

Frame ScriptedDriver::frame() {
    std::lock_guard lock(mutex);
    // Size and pixels are copied under one lock, so no resize can come between them.
    return {width(), height(), {data(), data() + static_cast<size_t>(width()) * height()}};
}

void ScriptedDriver::blit(int x1, int y1, int x2, int y2, const uint32_t* pixels) {
    std::lock_guard lock(mutex);
    GUIDriver::blit(x1, y1, x2, y2, pixels);
    // Counted after the copy: whoever sees the new count finds these pixels in frame().
    blits++;
}

void ScriptedDriver::resizeBuffer(int width, int height) {
    std::lock_guard lock(mutex);
    GUIDriver::resizeBuffer(width, height);
}

void ScriptedDriver::createWindow(const std::string& title) {
    record("createWindow " + title);
    windowOpen = true;
}

void ScriptedDriver::killWindow() {
    record("killWindow");
    windowOpen = false;
}

void ScriptedDriver::createPanel(int left, int bottom, int width, int height, bool captureWindow) {
    record(platform::formatString("createPanel %d %d %d %d %d", left, bottom, width, height, captureWindow));
}

void ScriptedDriver::hidePanel() {
    record("hidePanel");
}

void ScriptedDriver::passLeftClick(bool down) {
    record(platform::formatString("passLeftClick %d", down));
}

void ScriptedDriver::record(std::string call) {
    // Locks the mutex itself, which is not recursive, so callers must not hold it.
    std::lock_guard lock(mutex);
    recordedCalls.push_back(std::move(call));
}

std::vector<std::string> ScriptedDriver::calls() {
    std::lock_guard lock(mutex);
    return recordedCalls;
}

} // namespace test

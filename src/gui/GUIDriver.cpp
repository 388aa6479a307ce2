/*
 * Keeps a frame buffer with its size and two input queues, each behind its own mutex. Pixels enter
 * through blit, clipped to the buffer, while key codes and button changes leave through popOldest
 * in the order they were pushed. A resize changes the buffer first and then runs the callback,
 * which therefore reads the new size.
 */
#include "gui/GUIDriver.h"

#include "platform/Logger.h"

#include <algorithm>

namespace orvix {

namespace {

template <typename T>
std::optional<T> popOldest(std::deque<T>& queue, std::mutex& mutex) {
    std::lock_guard lock(mutex);
    if (queue.empty()) {
        return std::nullopt;
    }
    const T oldest = queue.front();
    queue.pop_front();
    return oldest;
}

} // namespace

GUIDriver::~GUIDriver() {
    logger::verbose("Destroying GUI driver");
}

void GUIDriver::init(int width, int height) {
    logger::verbose("Initializing GUI driver");
    resizeBuffer(width, height);
}

void GUIDriver::createPanel(int, int, int, int, bool) {}

void GUIDriver::hidePanel() {}

void GUIDriver::passLeftClick(bool) {}

void GUIDriver::blit(int x1, int y1, int x2, int y2, const uint32_t* pixels) {
    const int left = std::max(x1, 0);
    const int right = std::min(x2, width() - 1);
    const int bottom = std::min(y2, height() - 1);
    // A negative count must not reach the copy. Rows need no such test, as the loop then runs zero
    // times.
    if (right < left) {
        return;
    }

    // The stride comes from the unclipped area: for x1 = -2 and x2 = 3 it is 6, and each row skips
    // 2 source pixels and copies 4.
    const size_t sourceStride = x2 - x1 + 1;
    const size_t bufferStride = width();
    for (int y = std::max(y1, 0); y <= bottom; y++) {
        std::copy_n(pixels + (y - y1) * sourceStride + (left - x1), right - left + 1, data() + y * bufferStride + left);
    }
}

void GUIDriver::setResizeCallback(ResizeCallback callback) {
    resizeCallback = std::move(callback);
}

void GUIDriver::resize(int width, int height) {
    if (width < 1 || height < 1) {
        return;
    }
    resizeBuffer(width, height);
    if (resizeCallback) {
        resizeCallback(width, height);
    }
}

void GUIDriver::resizeBuffer(int width, int height) {
    buffer.resize(static_cast<size_t>(width) * height);
    bufferWidth = width;
    bufferHeight = height;
}

void GUIDriver::setWantKeyInput(bool want) {
    if (wantKeys.exchange(want) != want) {
        logger::verbose("Want key input: %d", want);
    }
}

void GUIDriver::pushKeyInput(uint32_t code) {
    std::lock_guard lock(keyMutex);
    // Turning the flag off only stops new codes; those already queued can still be popped.
    if (wantKeys) {
        keyPresses.push_back(code);
    }
}

uint32_t GUIDriver::popKeyPress() {
    return popOldest(keyPresses, keyMutex).value_or(0);
}

void GUIDriver::pushButtonChange(const PointerState& change) {
    std::lock_guard lock(buttonMutex);
    buttonChanges.push_back(change);
}

std::optional<PointerState> GUIDriver::popButtonChange() {
    return popOldest(buttonChanges, buttonMutex);
}

} // namespace orvix

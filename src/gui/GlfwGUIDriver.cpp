#include "gui/GlfwGUIDriver.h"

#include "platform/Logger.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#ifdef __SANITIZE_ADDRESS__
// Mesa keeps a few blocks in globals of its driver module, which look leaked once GLFW has unloaded
// that module. Leaving modules loaded cures this without hiding any real leak from LeakSanitizer.
extern "C" int dlclose(void*) noexcept {
    return 0;
}
#endif

namespace orvix {

namespace {

constexpr float WINDOW_SCALE = 1.5f;

// Paces the event loop when no buffer swap waits for vertical sync. Just under a 60 Hz refresh,
// so that it never makes a frame miss one.
constexpr std::chrono::milliseconds SHORTEST_PASS{15};

constexpr std::chrono::seconds CLIPBOARD_PATIENCE{2};

GlfwGUIDriver& driverOf(GLFWwindow* window) {
    return *static_cast<GlfwGUIDriver*>(glfwGetWindowUserPointer(window));
}

// During a drag the cursor is reported outside the window too.
int toGuiPixel(double position, int windowSize, int guiSize) {
    const double pixel = guiSize * (position / std::max(windowSize, 1));
    return static_cast<int>(std::clamp(pixel, 0.0, guiSize - 1.0));
}

std::string readClipboard() {
    const char* text = glfwGetClipboardString(nullptr);
    return text ? text : "";
}

void drawTexturedQuad(int width, int height) {
    glBegin(GL_QUADS);
    glTexCoord2i(0, 0);
    glVertex2i(0, 0);
    glTexCoord2i(0, 1);
    glVertex2i(0, height);
    glTexCoord2i(1, 1);
    glVertex2i(width, height);
    glTexCoord2i(1, 0);
    glVertex2i(width, 0);
    glEnd();
}

} // namespace

GlfwGUIDriver::~GlfwGUIDriver() {
    clipboard.reset();
    std::lock_guard lock(drawMutex);
    destroyWindow();
    glfwTerminate();
}

void GlfwGUIDriver::init(int width, int height) {
    logger::verbose("Initializing GLFW driver...");
    if (!glfwInit()) {
        throw std::runtime_error("Couldn't initialize GLFW");
    }
    GUIDriver::init(width, height);
}

void GlfwGUIDriver::createWindow(const std::string& title) {
    logger::verbose("Creating GLFW window '%s', dimensions %dx%d", title.c_str(), width(), height());

    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    window = glfwCreateWindow(static_cast<int>(width() * WINDOW_SCALE), static_cast<int>(height() * WINDOW_SCALE),
                              title.c_str(), nullptr, nullptr);
    if (!window) {
        throw std::runtime_error("Couldn't create GLFW window");
    }

    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    glfwSetWindowUserPointer(window, this);
    // Where GLFW starts each window's pointer.
    reportedX = 0;
    reportedY = 0;
    installCallbacks();
    createTexture();
    clipboard.emplace(readClipboard, CLIPBOARD_PATIENCE);
}

void GlfwGUIDriver::installCallbacks() {
    glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) { driverOf(w).onCursorMove(x, y); });
    glfwSetMouseButtonCallback(
        window, [](GLFWwindow* w, int button, int action, int) { driverOf(w).onMouseButton(button, action); });
    glfwSetScrollCallback(window, [](GLFWwindow* w, double, double yOffset) { driverOf(w).onScroll(yOffset); });
    glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int) { driverOf(w).onKey(key, action); });
    glfwSetCharCallback(window, [](GLFWwindow* w, unsigned codePoint) { driverOf(w).pushKeyInput(codePoint); });
    glfwSetWindowSizeCallback(window, [](GLFWwindow* w, int width, int height) {
        driverOf(w).resize(static_cast<int>(width / WINDOW_SCALE), static_cast<int>(height / WINDOW_SCALE));
    });
    glfwSetWindowRefreshCallback(window, [](GLFWwindow* w) { driverOf(w).windowOutdated = true; });
}

bool GlfwGUIDriver::hasWindow() {
    return window != nullptr;
}

void GlfwGUIDriver::killWindow() {
    if (window) {
        glfwSetWindowShouldClose(window, GLFW_TRUE);
    }
}

bool GlfwGUIDriver::handleEvents() {
    if (!window) {
        return false;
    }
    if (glfwWindowShouldClose(window)) {
        onQuit();
        return false;
    }

    const auto passStart = Clock::now();
    if (windowOutdated.exchange(false)) {
        render();
    }
    std::this_thread::sleep_until(passStart + SHORTEST_PASS);
    glfwPollEvents();
    clipboard->serve();
    return true;
}

void GlfwGUIDriver::onQuit() {
    clipboard.reset();
    std::lock_guard lock(drawMutex);
    logger::verbose("Shutting down GLFW");
    destroyWindow();
}

void GlfwGUIDriver::destroyWindow() {
    if (!window) {
        return;
    }
    // The texture goes first: its context goes with the window.
    glDeleteTextures(1, &texture);
    texture = 0;
    glfwDestroyWindow(window);
    window = nullptr;
}

void GlfwGUIDriver::blit(int x1, int y1, int x2, int y2, const uint32_t* pixels) {
    std::lock_guard lock(drawMutex);
    GUIDriver::blit(x1, y1, x2, y2, pixels);
    needsRedraw = true;
    windowOutdated = true;
}

void GlfwGUIDriver::resizeBuffer(int width, int height) {
    std::lock_guard lock(drawMutex);
    GUIDriver::resizeBuffer(width, height);
    if (window) {
        defineTexture();
    }
}

void GlfwGUIDriver::createTexture() {
    glGenTextures(1, &texture);
    std::lock_guard lock(drawMutex);
    defineTexture();
}

// The caller holds the draw mutex.
void GlfwGUIDriver::defineTexture() {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width(), height(), 0, GL_BGRA, GL_UNSIGNED_BYTE, data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Otherwise the filter blends each edge of the window with the opposite one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    windowOutdated = true;
}

void GlfwGUIDriver::uploadChangedBuffer() {
    std::lock_guard lock(drawMutex);
    if (needsRedraw) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width(), height(), GL_BGRA, GL_UNSIGNED_BYTE, data());
        needsRedraw = false;
    }
}

void GlfwGUIDriver::render() {
    const auto start = Clock::now();

    int frameWidth = 0;
    int frameHeight = 0;
    glfwGetFramebufferSize(window, &frameWidth, &frameHeight);
    glViewport(0, 0, frameWidth, frameHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, frameWidth, frameHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glClear(GL_COLOR_BUFFER_BIT);

    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_TEXTURE_2D);
    uploadChangedBuffer();
    const float tint = brightness;
    glColor3f(tint, tint, tint);
    drawTexturedQuad(frameWidth, frameHeight);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);

    lastDrawTime =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    glfwSwapBuffers(window);
}

void GlfwGUIDriver::setBrightness(float factor) {
    brightness = factor;
    windowOutdated = true;
}

float GlfwGUIDriver::getBrightness() {
    return brightness;
}

void GlfwGUIDriver::readPointerState(int& x, int& y, bool& pressed) {
    x = mouseX;
    y = mouseY;
    pressed = mousePressed;
}

int GlfwGUIDriver::getWheelDirection() {
    return wheelDirection.exchange(0);
}

void GlfwGUIDriver::onCursorMove(double x, double y) {
    reportedX = x;
    reportedY = y;
    placePointer(x, y);
}

void GlfwGUIDriver::placePointer(double x, double y) {
    int windowWidth = 0;
    int windowHeight = 0;
    glfwGetWindowSize(window, &windowWidth, &windowHeight);
    mouseX = toGuiPixel(x, windowWidth, width());
    mouseY = toGuiPixel(y, windowHeight, height());
}

void GlfwGUIDriver::onMouseButton(int button, int action) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) {
        return;
    }
    // GLFW on X11 drops two motions: one that ends on the window's top-left pixel, which it takes for the echo of
    // a warp of its own, and one back to the spot it reported last, which it still holds for the pointer's after
    // a click on that pixel. At these two spots the window system is asked. Elsewhere the last motion reported
    // stays the place of the click: the pointer may have moved on since the click was queued.
    double x = 0;
    double y = 0;
    glfwGetCursorPos(window, &x, &y);
    if ((x == 0 && y == 0) || (x == reportedX && y == reportedY)) {
        placePointer(x, y);
    }
    const bool pressed = action == GLFW_PRESS;
    pushButtonChange({mouseX, mouseY, pressed});
    mousePressed = pressed;
}

void GlfwGUIDriver::onScroll(double yOffset) {
    wheelDirection = (yOffset > 0) - (yOffset < 0);
}

void GlfwGUIDriver::onKey(int key, int action) {
    if (action == GLFW_RELEASE) {
        return;
    }
    if (key == GLFW_KEY_BACKSPACE) {
        pushKeyInput(KEY_BACKSPACE);
    } else if (key == GLFW_KEY_ENTER) {
        pushKeyInput(KEY_ENTER);
    }
}

} // namespace orvix

/*
 * Works a window of the X display by running command-line tools and reading what they print. The
 * constructor finds the window's id, which the other members put into their commands. Commands run
 * through outputOf, which throws when one fails, and capture decodes the picture it returns. Only
 * the request to close goes to the X server directly, as an event.
 */
#include "gui/support/Desktop.h"

#include "platform/Platform.h"
#include "support/Process.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace test {

namespace {

std::string outputOf(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        throw std::runtime_error("Couldn't start: " + command);
    }
    std::string output;
    char chunk[65536];
    // Appends by length, because a picture contains NUL bytes.
    while (const size_t size = std::fread(chunk, 1, sizeof(chunk), pipe)) {
        output.append(chunk, size);
    }
    if (pclose(pipe) != 0) {
        throw std::runtime_error("Failed: " + command);
    }
    return output;
}

Frame decodePpm(const std::string& ppm) {
    std::istringstream stream(ppm);
    std::string magic;
    int maxValue = 0;
    Frame frame;
    stream >> magic >> frame.width >> frame.height >> maxValue;
    // Exactly one white-space character separates the header from the pixels. Skipping more would
    // swallow pixel bytes that happen to look like blanks.
    const size_t start = static_cast<size_t>(stream.tellg()) + 1;

    const auto* bytes = reinterpret_cast<const uint8_t*>(ppm.data());
    for (size_t i = start; i + 2 < ppm.size(); i += 3) {
        // Packs the pixel as opaque ARGB: the bytes 12 34 56 (hex) become 0xFF123456.
        frame.pixels.push_back(0xFF000000 | bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2]);
    }
    return frame;
}

} // namespace

DesktopWindow::DesktopWindow(const std::string& titlePattern) {
    const bool found = eventually([&] {
        // xdotool fails when it finds nothing, which outputOf would turn into an exception; "||
        // true" keeps the polling going. If several windows match, the first id printed is taken.
        // The pattern stands in single quotes and so can't contain one.
        std::istringstream(outputOf("xdotool search --onlyvisible --name '" + titlePattern + "' || true")) >> id;
        return !id.empty();
    });
    if (!found) {
        throw std::runtime_error("No window titled " + titlePattern);
    }
    xdotool("windowfocus " + id);
}

void DesktopWindow::moveMouse(int x, int y) const {
    // The "--" keeps a negative coordinate from being read as an option.
    xdotool(platform::formatString("mousemove --window %s -- %d %d", id.c_str(), x, y));
}

void DesktopWindow::resize(int width, int height) const {
    xdotool(platform::formatString("windowsize %s %d %d", id.c_str(), width, height));
}

void DesktopWindow::requestClose() const {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        throw std::runtime_error("Couldn't open the display");
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::stoul(id);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    // Closing the display also flushes the event, which XSendEvent has merely queued.
    XCloseDisplay(display);
}

void DesktopWindow::xdotool(const std::string& arguments) {
    outputOf("LC_ALL=C.UTF-8 xdotool " + arguments);
}

Frame DesktopWindow::capture() const {
    // Without borders, pixel (0, 0) is the corner of the window's content. The depth of 8 gives
    // the one byte per channel that decodePpm relies on.
    return decodePpm(outputOf("xwd -silent -nobdrs -id " + id + " | convert xwd:- -depth 8 -strip ppm:-"));
}

} // namespace test

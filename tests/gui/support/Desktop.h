// Looks at and works a real window on the X display, through xdotool and xwd.
// Tests that use it need the CTest property RESOURCE_LOCK display: there is only one pointer.
#pragma once

#include "gui/support/ScriptedDriver.h"

#include <string>

namespace test {

class DesktopWindow {
public:
    // Waits for a visible window whose title matches the regular expression, and gives it the keyboard.
    explicit DesktopWindow(const std::string& titlePattern);

    // In window pixels.
    void moveMouse(int x, int y) const;
    void resize(int width, int height) const;

    // What a window manager sends when the close box is clicked.
    void requestClose() const;

    // Any xdotool command line, e.g. "click 1" or "key BackSpace".
    static void xdotool(const std::string& arguments);

    Frame capture() const;

private:
    std::string id;
};

} // namespace test

// Small documents for the apps that show them, and where their coloured boxes appear on the screen.
#pragma once

#include "gui/support/GuiHarness.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace test {

constexpr uint32_t RED = 0xFFFF0000;
constexpr uint32_t GREEN = 0xFF00FF00;
constexpr uint32_t BLUE = 0xFF0000FF;

// One 400 x 300 page per colour, with a 120 x 40 box of that colour in the middle, which a view
// shows at 0.71 of its size at first.
std::string documentWithPages(std::initializer_list<uint32_t> pageColors);

// Waits for the box of that colour to be on the screen.
Area waitForBox(GuiHarness& gui, uint32_t color);

MATCHER_P2(HasSize, width, height, "") {
    *result_listener << "is " << arg.width << " x " << arg.height;
    return std::abs(arg.width - width) <= 2 && std::abs(arg.height - height) <= 2;
}

} // namespace test

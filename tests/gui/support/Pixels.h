// Finds things in a picture by their colour.
#pragma once

#include "gui/support/ScreenContent.h"
#include "gui/support/ScriptedDriver.h"

namespace test {

// The smallest area around all pixels of exactly this colour, whatever their alpha; empty when there are none.
Area boundsOf(const Frame& frame, uint32_t color);

} // namespace test

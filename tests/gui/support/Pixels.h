// Finds things in a picture by their colour.
#pragma once

#include "gui/support/ScreenContent.h"
#include "gui/support/ScriptedDriver.h"

namespace test {

// The smallest area around all pixels of exactly this colour, whatever their alpha; empty when there are none.
Area boundsOf(const Frame& frame, uint32_t color);

// The same for the pixels whose red, green and blue each lie within the tolerance of the colour's:
// the window scales the picture, which blends the edges of thin strokes such as text.
Area boundsOf(const Frame& frame, uint32_t color, int tolerance);

} // namespace test

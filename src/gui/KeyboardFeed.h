// Routes the physical keyboard into the on-screen keyboard that is showing. GUI thread only.
#pragma once

#include "gui/widgets/Widget.h"

namespace orvix {

// The youngest keyboard that lies wholly on the active screen, or null. The keyboard itself may be
// hidden, which lets an app offer typing without the keys; its ancestors must be visible.
lv_obj_t* searchActiveKeyboard();

// Acts on a key code of the window driver as if a key of this keyboard had been pressed.
void feedKey(lv_obj_t* keyboard, uint32_t code);

} // namespace orvix

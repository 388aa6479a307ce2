// Start and end of the layer's life in a process. Neither may be called from one of its callbacks.
#pragma once

// Starts afresh: whatever an earlier lv_init left behind is released as by lv_deinit.
void lv_init();

// Releases every object, task, input device and the display, and forgets the current theme.
// Optional at process exit: what the layer holds stays reachable, so it does not count as leaked.
void lv_deinit();

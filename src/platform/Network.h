// Process-wide set-up of the HTTP library. It must run on the main thread before any other
// thread starts a transfer or opens a socket.
#pragma once

namespace platform {

// Safe to call more than once; only the first call does anything. Throws when the library
// cannot be initialised.
void initNetworkLibrary();

} // namespace platform

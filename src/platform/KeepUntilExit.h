// For the one large structure whose teardown would only delay the end of the process.
#pragma once

#include <memory>

namespace platform {

// Holds a reference until the process ends and never lets it go, so that the object is not taken apart at exit:
// the system takes back its memory at once, where freeing a graph of millions of small objects node by node takes
// a noticeable time. For use only once the program is shutting down.
void keepUntilExit(std::shared_ptr<const void> object);

} // namespace platform

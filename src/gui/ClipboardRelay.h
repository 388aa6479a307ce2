// While it exists, answers platform::getClipboardContent on any thread by reading the clipboard
// on the thread that created it, the only one the window system allows to.
#pragma once

#include "platform/Platform.h"

#include <chrono>
#include <memory>

namespace orvix {

class ClipboardRelay {
public:
    // A caller that isn't served within the patience gets "No clipboard access".
    ClipboardRelay(platform::ClipboardReader read, std::chrono::milliseconds patience);
    ~ClipboardRelay();
    ClipboardRelay(const ClipboardRelay&) = delete;
    ClipboardRelay& operator=(const ClipboardRelay&) = delete;

    // Answers the callers that are waiting. To be called regularly by the creating thread.
    void serve();

private:
    class Requests;

    platform::ClipboardReader read;
    // Shared with the callers, who may still be on their way in when the relay goes.
    std::shared_ptr<Requests> requests;
};

} // namespace orvix

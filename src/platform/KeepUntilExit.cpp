#include "platform/KeepUntilExit.h"

#include <mutex>
#include <vector>

namespace platform {

void keepUntilExit(std::shared_ptr<const void> object) {
    static std::mutex mutex;
    // Never destroyed, and reachable to the end, so leak checkers do not count it either.
    static auto* kept = new std::vector<std::shared_ptr<const void>>();
    std::lock_guard lock(mutex);
    kept->push_back(std::move(object));
}

} // namespace platform

/*
 * Passes clipboard requests from other threads to the owning thread as promises, which serve
 * fulfils and the destructor closes off.
 */
#include "gui/ClipboardRelay.h"

#include <future>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace orvix {

namespace {
constexpr const char* NO_ACCESS = "No clipboard access";
}

class ClipboardRelay::Requests {
public:
    using Answer = std::promise<std::string>;

    std::future<std::string> add() {
        Answer answer;
        // Taken first, because the promise is moved into the queue below.
        auto future = answer.get_future();
        std::lock_guard lock(mutex);
        if (closed) {
            answer.set_value(NO_ACCESS);
        } else {
            waiting.push_back(std::move(answer));
        }
        return future;
    }

    std::vector<Answer> take() {
        std::lock_guard lock(mutex);
        // Empties the queue under the lock, so serve can read the clipboard without holding up new
        // callers.
        return std::exchange(waiting, {});
    }

    void close() {
        std::lock_guard lock(mutex);
        closed = true;
        for (auto& answer : std::exchange(waiting, {})) {
            answer.set_value(NO_ACCESS);
        }
    }

private:
    std::mutex mutex;
    std::vector<Answer> waiting;
    bool closed = false;
};

ClipboardRelay::ClipboardRelay(platform::ClipboardReader read, std::chrono::milliseconds patience)
    : read(read), requests(std::make_shared<Requests>()) {
    platform::setClipboardReader([read, patience, requests = requests, owner = std::this_thread::get_id()] {
        // The owner reads directly; waiting for its own serve call would just run out the
        // patience.
        if (std::this_thread::get_id() == owner) {
            return read();
        }
        auto answer = requests->add();
        return answer.wait_for(patience) == std::future_status::ready ? answer.get() : std::string(NO_ACCESS);
    });
}

ClipboardRelay::~ClipboardRelay() {
    // New callers are cut off first; then close answers those waiting and any that still arrive.
    platform::setClipboardReader(nullptr);
    requests->close();
}

void ClipboardRelay::serve() {
    for (auto& answer : requests->take()) {
        answer.set_value(read());
    }
}

} // namespace orvix

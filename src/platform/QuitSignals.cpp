#include "platform/QuitSignals.h"

#include <array>
#include <atomic>
#include <csignal>

namespace platform {
namespace {

constexpr std::array<int, 3> QUIT_SIGNALS = {SIGTERM, SIGINT, SIGHUP};

// Lock-free, so that the handler may set it on whichever thread the signal lands.
std::atomic<bool> quitRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

std::array<struct sigaction, QUIT_SIGNALS.size()> previousActions;

void onQuitSignal(int) {
    quitRequested = true;
}

} // namespace

QuitSignals::QuitSignals() {
    quitRequested = false;
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and waits carry on instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < QUIT_SIGNALS.size(); ++i) {
        sigaction(QUIT_SIGNALS[i], &action, &previousActions[i]);
    }
}

QuitSignals::~QuitSignals() {
    for (size_t i = 0; i < QUIT_SIGNALS.size(); ++i) {
        sigaction(QUIT_SIGNALS[i], &previousActions[i], nullptr);
    }
}

bool QuitSignals::received() const {
    return quitRequested;
}

} // namespace platform

#include "platform/CrashHandler.h"

#include "platform/CrashReport.h"

#include <array>
#include <atomic>
#include <csignal>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace crash {
namespace {

// Unlike a mutex, this may be tried from a signal handler.
class SpinLock {
public:
    bool try_lock() { return !held.test_and_set(std::memory_order_acquire); }
    void unlock() { held.clear(std::memory_order_release); }
    void lock() {
        while (!try_lock()) {
        }
    }

private:
    std::atomic_flag held = ATOMIC_FLAG_INIT;
};

// Gives the handler somewhere to run when the crash is an overflow of the thread's own stack.
class AlternateStack {
public:
    AlternateStack() : memory(SIZE) {
        stack_t stack{};
        stack.ss_sp = memory.data();
        stack.ss_size = memory.size();
        sigaltstack(&stack, &previous);
    }
    ~AlternateStack() { sigaltstack(&previous, nullptr); }
    AlternateStack(const AlternateStack&) = delete;
    AlternateStack& operator=(const AlternateStack&) = delete;

private:
    static constexpr size_t SIZE = 128 * 1024;
    std::vector<char> memory;
    stack_t previous{};
};

constexpr std::array<int, 5> FATAL_SIGNALS = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

std::thread::id mainThreadId;
int (*getActivePluginId)() = nullptr;
int ourPluginId = 0;
std::array<struct sigaction, NSIG> previousHandler;

SpinLock threadLock;
std::set<std::thread::id> knownThreads;
thread_local std::optional<AlternateStack> alternateStack;

void ensureAlternateStack() {
    if (!alternateStack) {
        alternateStack.emplace();
    }
}

bool isOurThread() {
    const auto self = std::this_thread::get_id();
    if (self == mainThreadId) {
        return getActivePluginId() == ourPluginId;
    }
    // Never wait: the lock's holder may be the thread that crashed.
    std::unique_lock<SpinLock> lock(threadLock, std::try_to_lock);
    return lock && knownThreads.count(self) > 0;
}

void handleException(int signal, siginfo_t* info, void*) {
    if (isOurThread()) {
        writeReport(*info);
    }
    // The signal is blocked in here, so the previous action gets it as this handler returns.
    sigaction(signal, &previousHandler[signal], nullptr);
    raise(signal);
}

} // namespace

void registerHandler(int (*pluginIdFunction)()) {
    getActivePluginId = pluginIdFunction;
    mainThreadId = std::this_thread::get_id();
    ourPluginId = getActivePluginId();
    prepareReports();
    ensureAlternateStack();

    struct sigaction action {};
    action.sa_sigaction = handleException;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigfillset(&action.sa_mask);
    for (int signal : FATAL_SIGNALS) {
        sigaction(signal, &action, &previousHandler[signal]);
    }
}

void unregisterHandler() {
    for (int signal : FATAL_SIGNALS) {
        sigaction(signal, &previousHandler[signal], nullptr);
    }
}

void registerThread() {
    ensureAlternateStack();
    std::lock_guard<SpinLock> lock(threadLock);
    knownThreads.insert(std::this_thread::get_id());
}

void unregisterThread() {
    std::lock_guard<SpinLock> lock(threadLock);
    knownThreads.erase(std::this_thread::get_id());
}

} // namespace crash

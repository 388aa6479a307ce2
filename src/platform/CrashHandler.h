// Writes a crash report for crashes in the main thread and in registered long-lived threads.
#pragma once

namespace crash {

void registerHandler(int (*getActivePluginId)());
void unregisterHandler();

// Every long-lived thread calls these when it starts and ends.
void registerThread();
void unregisterThread();

// Keeps the calling thread registered on every way out of its thread function.
class ThreadRegistration {
public:
    ThreadRegistration() { registerThread(); }
    ~ThreadRegistration() { unregisterThread(); }
    ThreadRegistration(const ThreadRegistration&) = delete;
    ThreadRegistration& operator=(const ThreadRegistration&) = delete;
};

} // namespace crash

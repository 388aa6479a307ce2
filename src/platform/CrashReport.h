// The text file a crash leaves in the current directory: signal, address, thread and backtrace.
#pragma once

#include <csignal>
#include <ctime>

namespace crash {

// Does beforehand the work that writeReport must not do inside a signal handler.
void prepareReports();

// Async-signal-safe. Failures are silent: the process is about to end anyway.
void writeReport(const siginfo_t& info, std::time_t utcTime = std::time(nullptr));

} // namespace crash

// Turns the signals that ask a program to end (SIGTERM, SIGINT, SIGHUP) into a flag that the event loop reads,
// so that a logout or a kill closes the program as its window's close button does.
#pragma once

namespace platform {

// One at a time per process. While it exists, those signals only raise the flag; the previous actions come back
// when it is destroyed.
class QuitSignals {
public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Whether one of the signals has arrived since construction.
    bool received() const;
};

} // namespace platform

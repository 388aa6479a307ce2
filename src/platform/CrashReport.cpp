#include "platform/CrashReport.h"

#include "platform/Platform.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace crash {
namespace {

constexpr int MAX_FRAMES = 128;

// Stands in for snprintf, which a signal handler may not call.
class Text {
public:
    Text& add(std::string_view part) {
        length += part.copy(buffer + length, sizeof(buffer) - 1 - length);
        return *this;
    }

    Text& addNumber(uint64_t value, int minDigits = 1, unsigned base = 10) {
        if (value >= base || minDigits > 1) {
            addNumber(value / base, minDigits - 1, base);
        }
        return add({&"0123456789abcdef"[value % base], 1});
    }

    const char* c_str() const { return buffer; }
    size_t size() const { return length; }

private:
    char buffer[256] = {};
    size_t length = 0;
};

int daysInMonth(int year, int month) {
    constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leapYear = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return DAYS[month - 1] + (month == 2 && leapYear ? 1 : 0);
}

// The date is counted out by hand because gmtime takes a lock.
Text reportName(std::time_t utcTime) {
    constexpr int SECONDS_PER_DAY = 24 * 60 * 60;
    const auto seconds = utcTime % SECONDS_PER_DAY;
    auto days = utcTime / SECONDS_PER_DAY;
    int year = 1970;
    int month = 1;
    while (days >= daysInMonth(year, month)) {
        days -= daysInMonth(year, month);
        year += month / 12;
        month = month % 12 + 1;
    }

    Text name;
    name.add("Orvix-crash_").addNumber(year, 4).addNumber(month, 2).addNumber(days + 1, 2).add("_");
    name.addNumber(seconds / 3600, 2).addNumber(seconds / 60 % 60, 2).addNumber(seconds % 60, 2).add(".dmp");
    return name;
}

Text describe(const siginfo_t& info) {
    // Only a signal raised by the kernel carries an address.
    const auto address = info.si_code > 0 ? reinterpret_cast<uintptr_t>(info.si_addr) : 0;

    Text text;
    text.add("Orvix crash report\nSignal: SIG").add(sigabbrev_np(info.si_signo));
    text.add("\nAddress: 0x").addNumber(address, 16, 16);
    text.add("\nThread: ").addNumber(platform::getThreadId());
    text.add("\nBacktrace:\n");
    return text;
}

} // namespace

void prepareReports() {
    // The first backtrace loads the unwinder, which allocates.
    void* frame = nullptr;
    backtrace(&frame, 1);
}

void writeReport(const siginfo_t& info, std::time_t utcTime) {
    const Text name = reportName(utcTime);
    // Created anew, so that neither the mode of an old file nor a planted link applies.
    unlink(name.c_str());
    const int file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0) {
        return;
    }
    const Text header = describe(info);
    if (write(file, header.c_str(), header.size()) > 0) {
        void* frames[MAX_FRAMES];
        backtrace_symbols_fd(frames, backtrace(frames, MAX_FRAMES), file);
    }
    close(file);
}

} // namespace crash

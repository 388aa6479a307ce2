#include "platform/Logger.h"

#include "platform/Platform.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace logger {
namespace {

constexpr size_t LINE_BUFFER_SIZE = 8192;
constexpr size_t LOCATED_BUFFER_SIZE = 256;

constexpr std::string_view VERBOSE = "v: ";
constexpr std::string_view INFO = "i: ";
constexpr std::string_view WARNING = "w: ";
constexpr std::string_view ERROR = "e: ";

// The log file, written through its descriptor. It is opened without following a link, so that one planted at
// its name neither has its target truncated nor receives the log, and it is taken only when it is a regular file.
class LogFile {
public:
    LogFile() = default;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    ~LogFile() { close(); }

    enum class Opened { YES, NO, REFUSED_LINK, REFUSED_NOT_REGULAR };

    Opened open(const std::string& path) {
        close();
        // Without blocking: opening a named pipe would otherwise wait for a reader, for good, before the window.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0) {
            return whyNotOpened(path);
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            close();
            return Opened::REFUSED_NOT_REGULAR;
        }
        // Emptied only now that it is known to be a file; its writes may wait as any file's do.
        if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
            close();
            return Opened::NO;
        }
        return Opened::YES;
    }

    bool isOpen() const { return fd >= 0; }

    bool write(std::string_view text) {
        while (!text.empty()) {
            const ssize_t written = ::write(fd, text.data(), text.size());
            if (written > 0) {
                text.remove_prefix(static_cast<size_t>(written));
            } else if (written == 0 || errno != EINTR) {
                return false;
            }
        }
        return true;
    }

    // Removes the name only while it still is this very file: whatever has taken its place since is left alone.
    void closeAndRemove(const std::string& path) {
        struct stat opened {};
        struct stat named {};
        const bool same = ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
                          named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
        if (same) {
            ::unlink(path.c_str());
        }
        close();
    }

    void close() {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }

private:
    // Called with the errno of the failed open.
    static Opened whyNotOpened(const std::string& path) {
        const bool refusedLink = errno == ELOOP;
        struct stat named {};
        if (::lstat(path.c_str(), &named) != 0) {
            return Opened::NO;
        }
        if (S_ISLNK(named.st_mode)) {
            return refusedLink ? Opened::REFUSED_LINK : Opened::NO;
        }
        // A folder, or a named pipe or socket that nothing reads.
        return S_ISREG(named.st_mode) ? Opened::NO : Opened::REFUSED_NOT_REGULAR;
    }

    int fd = -1;
};

LogFile logFile;
std::string logPath;
// Whether a line has reached the file since init; a file that never took one is not left behind.
bool fileHoldsLines = false;
std::mutex logMutex;
bool toStdOut = false;
// Set by init: from then on a line that the file cannot take goes to standard error instead.
bool initialized = false;

// Standard error stands in for a file that cannot be written; standard output gets its copy as always.
void writeToStreams(const std::string& time, std::string_view text, bool toStdErr) {
    if (toStdErr) {
        std::cerr << time << ' ' << text << std::endl;
    }
    if (toStdOut) {
        std::cout << time << ' ' << text << std::endl;
    }
}

ORVIX_PRINTF(2, 0) void log(std::string_view prefix, const char* format, va_list args) {
    std::lock_guard<std::mutex> lock(logMutex);
    const bool toFile = logFile.isOpen();
    const bool toStdErr = initialized && !toFile;
    if (!toFile && !toStdErr && !toStdOut) {
        return;
    }
    char text[LINE_BUFFER_SIZE];
    prefix.copy(text, prefix.size());
    text[prefix.size()] = '\0';
    std::vsnprintf(text + prefix.size(), sizeof(text) - prefix.size(), format, args);

    // Flushed line by line so that the log is complete up to a crash.
    const std::string time = platform::getLocalTime("%H:%M:%S");
    if (!toFile) {
        writeToStreams(time, text, toStdErr);
        return;
    }
    if (logFile.write(time + ' ' + text + '\n')) {
        fileHoldsLines = true;
        writeToStreams(time, text, false);
        return;
    }
    // A full disk, say: this line and every later one go to standard error.
    if (fileHoldsLines) {
        logFile.close();
    } else {
        logFile.closeAndRemove(logPath);
    }
    writeToStreams(time, text, true);
    writeToStreams(time, std::string(WARNING) + "Cannot write the log file " + logPath + ", logging to standard error",
                   true);
}

std::string baseName(std::string_view path) {
    constexpr std::string_view SEPARATORS = "/\\";
    path = path.substr(0, LOCATED_BUFFER_SIZE - 1);
    path = path.substr(0, path.find_last_not_of(SEPARATORS) + 1);
    return std::string(path.substr(path.find_last_of(SEPARATORS) + 1));
}

using LevelFunction = decltype(&verbose);

ORVIX_PRINTF(5, 0)
void logLocated(LevelFunction level, const char* file, const char* function, int line, const char* format,
                va_list args) {
    char message[LOCATED_BUFFER_SIZE] = "";
    std::vsnprintf(message, sizeof(message), format, args);
    level("%s::%s():%d %s", baseName(file).c_str(), function, line, message);
}

} // namespace

void init(const std::string& directory) {
    auto opened = LogFile::Opened::NO;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(logMutex);
        logPath = directory + "Orvix.log";
        opened = logFile.open(logPath);
        fileHoldsLines = false;
        initialized = true;
        path = logPath;
    }
    info("Orvix logger initialized");
    // What stands there is left as it is: it is not the logger's to remove.
    if (opened == LogFile::Opened::REFUSED_LINK) {
        warn("Cannot write the log file %s: refusing a symbolic link, logging to standard error", path.c_str());
    } else if (opened == LogFile::Opened::REFUSED_NOT_REGULAR) {
        warn("Cannot write the log file %s: not a regular file, logging to standard error", path.c_str());
    } else if (opened == LogFile::Opened::NO) {
        warn("Cannot write the log file %s, logging to standard error", path.c_str());
    }
}

void setStdOut(bool enabled) {
    std::lock_guard<std::mutex> lock(logMutex);
    toStdOut = enabled;
}

// va_start has to stand in the variadic function itself, so only a macro can share this.
#define FORWARD_ARGUMENTS(writer, ...)                                                                                 \
    do {                                                                                                               \
        va_list args;                                                                                                  \
        va_start(args, format);                                                                                        \
        writer(__VA_ARGS__, format, args);                                                                             \
        va_end(args);                                                                                                  \
    } while (false)

void verbose(const char* format, ...) {
    FORWARD_ARGUMENTS(log, VERBOSE);
}

void info(const char* format, ...) {
    FORWARD_ARGUMENTS(log, INFO);
}

void warn(const char* format, ...) {
    FORWARD_ARGUMENTS(log, WARNING);
}

void error(const char* format, ...) {
    FORWARD_ARGUMENTS(log, ERROR);
}

void log_verbose(bool enabled, const char* file, const char* function, int line, const char* format, ...) {
    if (enabled) {
        FORWARD_ARGUMENTS(logLocated, verbose, file, function, line);
    }
}

void log_info(bool enabled, const char* file, const char* function, int line, const char* format, ...) {
    if (enabled) {
        FORWARD_ARGUMENTS(logLocated, info, file, function, line);
    }
}

void log_warn(const char* file, const char* function, int line, const char* format, ...) {
    FORWARD_ARGUMENTS(logLocated, warn, file, function, line);
}

void log_error(const char* file, const char* function, int line, const char* format, ...) {
    FORWARD_ARGUMENTS(logLocated, error, file, function, line);
}

} // namespace logger

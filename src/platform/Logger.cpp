#include "platform/Logger.h"

#include "platform/Platform.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string_view>

namespace logger {
namespace {

constexpr size_t LINE_BUFFER_SIZE = 8192;
constexpr size_t LOCATED_BUFFER_SIZE = 256;

constexpr std::string_view VERBOSE = "v: ";
constexpr std::string_view INFO = "i: ";
constexpr std::string_view WARNING = "w: ";
constexpr std::string_view ERROR = "e: ";

std::ofstream logFile;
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
    const bool toFile = logFile.is_open() && logFile.good();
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
    logFile << time << ' ' << text << std::endl;
    if (logFile.good()) {
        fileHoldsLines = true;
        writeToStreams(time, text, false);
        return;
    }
    // A full disk, say: this line and every later one go to standard error.
    logFile.close();
    if (!fileHoldsLines) {
        std::error_code ignored;
        std::filesystem::remove(logPath, ignored);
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
    bool opened = false;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(logMutex);
        logPath = directory + "Orvix.log";
        logFile = std::ofstream(logPath);
        opened = logFile.good();
        fileHoldsLines = false;
        initialized = true;
        path = logPath;
    }
    info("Orvix logger initialized");
    if (!opened) {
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

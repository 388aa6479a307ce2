#include "platform/Logger.h"

#include "platform/Platform.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>

namespace logger {
namespace {

std::ofstream logFile;
std::mutex logMutex;
bool toStdOut = false;

constexpr size_t LINE_BUFFER = 8192;
constexpr size_t LOCATED_BUFFER = 256;

// Writes one line whose text is prefix + formatted message, cut at 8191 bytes.
void writeLine(const char* prefix, const char* format, va_list args) {
    std::lock_guard<std::mutex> lock(logMutex);
    if (!logFile.good()) {
        return;
    }
    char buffer[LINE_BUFFER];
    size_t prefixLen = std::strlen(prefix);
    std::memcpy(buffer, prefix, prefixLen);
    std::vsnprintf(buffer + prefixLen, LINE_BUFFER - prefixLen, format, args);

    std::string time = platform::getLocalTime("%H:%M:%S");
    logFile << time << " " << buffer << "\n";
    logFile.flush();
    if (toStdOut) {
        std::cout << time << " " << buffer << "\n";
        std::cout.flush();
    }
    logFile.flush();
}

const char* baseName(const char* path, char* copy) {
    std::strncpy(copy, path ? path : "", LOCATED_BUFFER - 1);
    copy[LOCATED_BUFFER - 1] = '\0';
    size_t len = std::strlen(copy);
    while (len > 0 && (copy[len - 1] == '/' || copy[len - 1] == '\\')) {
        copy[--len] = '\0';
    }
    const char* name = copy;
    for (const char* p = copy; *p; ++p) {
        if (*p == '/' || *p == '\\') {
            name = p + 1;
        }
    }
    return name;
}

void writeLocated(const char* prefix, const char* file, const char* function, int line, const char* format,
                  va_list args) {
    char pathCopy[LOCATED_BUFFER];
    char message[LOCATED_BUFFER];
    std::vsnprintf(message, sizeof(message), format, args);
    const char* name = baseName(file, pathCopy);
    // The composed pieces are arguments of a fixed format, never a format themselves.
    auto emit = [&](const char* fmt, ...) {
        va_list inner;
        va_start(inner, fmt);
        writeLine(prefix, fmt, inner);
        va_end(inner);
    };
    emit("%s::%s():%d %s", name, function ? function : "", line, message);
}

} // namespace

void init(const std::string& directory) {
    std::filesystem::path path = std::filesystem::u8path(directory + "Orvix.log");
    {
        std::lock_guard<std::mutex> lock(logMutex);
        if (logFile.is_open()) {
            logFile.close();
        }
        logFile.clear();
        logFile.open(path, std::ios::out | std::ios::trunc);
        if (!logFile.is_open()) {
            logFile.setstate(std::ios::failbit);
            return;
        }
        logFile.clear();
    }
    info("Orvix logger initialized");
}

void setStdOut(bool enabled) {
    std::lock_guard<std::mutex> lock(logMutex);
    toStdOut = enabled;
}

#define ORVIX_LEVEL_FUNCTION(name, prefix)  \
    void name(const char* format, ...) {     \
        va_list args;                        \
        va_start(args, format);              \
        writeLine(prefix, format, args);     \
        va_end(args);                        \
    }

ORVIX_LEVEL_FUNCTION(verbose, "v: ")
ORVIX_LEVEL_FUNCTION(info, "i: ")
ORVIX_LEVEL_FUNCTION(warn, "w: ")
ORVIX_LEVEL_FUNCTION(error, "e: ")

#define ORVIX_LOCATED_FUNCTION(name, prefix, check, ...)                                  \
    void name(__VA_ARGS__ const char* file, const char* function, int line, const char* format, ...) { \
        check;                                                                            \
        va_list args;                                                                     \
        va_start(args, format);                                                           \
        writeLocated(prefix, file, function, line, format, args);                         \
        va_end(args);                                                                     \
    }

ORVIX_LOCATED_FUNCTION(log_verbose, "v: ", if (!enabled) return, bool enabled,)
ORVIX_LOCATED_FUNCTION(log_info, "i: ", if (!enabled) return, bool enabled,)
ORVIX_LOCATED_FUNCTION(log_warn, "w: ", (void)0)
ORVIX_LOCATED_FUNCTION(log_error, "e: ", (void)0)

} // namespace logger

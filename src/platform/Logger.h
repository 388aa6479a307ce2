// The single diagnostic channel: time-stamped lines in "Orvix.log", optionally mirrored to stdout.
// When the file cannot be opened or written, or its name is a link, the lines go to standard error instead.
#pragma once

#include <cstdarg>
#include <string>

#define ORVIX_PRINTF(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))

namespace logger {

void init(const std::string& directory);
void setStdOut(bool enabled);

// Formats are C strings so that the compiler checks every call against its
// arguments; text from files or peers goes in as an argument of "%s".
void verbose(const char* format, ...) ORVIX_PRINTF(1, 2);
void info(const char* format, ...) ORVIX_PRINTF(1, 2);
void warn(const char* format, ...) ORVIX_PRINTF(1, 2);
void error(const char* format, ...) ORVIX_PRINTF(1, 2);

void log_verbose(bool enabled, const char* file, const char* function, int line, const char* format, ...)
    ORVIX_PRINTF(5, 6);
void log_info(bool enabled, const char* file, const char* function, int line, const char* format, ...)
    ORVIX_PRINTF(5, 6);
void log_warn(const char* file, const char* function, int line, const char* format, ...) ORVIX_PRINTF(4, 5);
void log_error(const char* file, const char* function, int line, const char* format, ...) ORVIX_PRINTF(4, 5);

} // namespace logger

// Source-located logging with the caller's file, function and line.
#define LOG_VERBOSE(enabled, ...) ::logger::log_verbose((enabled), __FILE__, __func__, __LINE__, __VA_ARGS__)
#define LOG_INFO(enabled, ...) ::logger::log_info((enabled), __FILE__, __func__, __LINE__, __VA_ARGS__)
#define LOG_WARN(...) ::logger::log_warn(__FILE__, __func__, __LINE__, __VA_ARGS__)
#define LOG_ERROR(...) ::logger::log_error(__FILE__, __func__, __LINE__, __VA_ARGS__)

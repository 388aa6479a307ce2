// Operating-system services for the portable code, over UTF-8 strings.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Logger.h"

enum class Platform { LINUX = 0, WINDOWS = 1, MAC = 2 };

namespace platform {

struct DirEntry {
    std::string utf8Name;
    bool isDirectory = false;
};

enum class MediaControl { PLAY_PAUSE = 0, PREVIOUS = 1, NEXT_TRACK = 2 };

Platform getPlatform();

int64_t measureTime();
int64_t getElapsedMillis(int64_t start);

// The number under which debuggers and crash reports know the calling thread.
int getThreadId();

std::string UTF8ToACP(const std::string& text);
std::string realPath(const std::string& path);
std::string getFileNameFromPath(const std::string& path);
std::string getDirNameFromPath(const std::string& path);
std::string getProgramPath();

bool fileExists(const std::string& path);
void mkdir(const std::string& path);
void mkpath(const std::string& path);
void removeFile(const std::string& path);
// Creates the folder for its owner alone, or takes group and other access from an existing
// one. A symbolic link in its place is refused, never followed. Throws
// std::filesystem::filesystem_error.
void mkdirPrivate(const std::string& path);
std::vector<DirEntry> readDirectory(const std::string& path);

// Writes path + ".tmp" and renames it over the path, so that a failed or interrupted write
// leaves the old file whole. Whatever is found at path + ".tmp" (a leftover, a link) is
// replaced, never written through. An owner-only file is readable and writable by its owner
// alone, from its first byte on. Throws std::filesystem::filesystem_error with the reason.
void writeFileAtomically(const std::string& path, std::string_view content, bool ownerOnly = false);

std::string getLocalTime(const std::string& format);

// The clipboard belongs to the window's thread: the window driver installs a
// reader that runs there. Without one, the content is "No clipboard access".
using ClipboardReader = std::function<std::string()>;
void setClipboardReader(ClipboardReader reader);
std::string getClipboardContent();

std::string formatStringArgs(const char* format, va_list args) ORVIX_PRINTF(1, 0);
std::string formatString(const char* format, ...) ORVIX_PRINTF(1, 2);

void controlMediaPlayer(MediaControl command);

std::string lower(const std::string& text);
std::string upper(const std::string& text);

std::string getMachineID();
void openBrowser(const std::string& url);

} // namespace platform

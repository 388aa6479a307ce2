#include "platform/Platform.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace platform {

namespace {

fs::path toPath(const std::string& utf8) {
    return fs::u8path(utf8);
}

std::string fromPath(const fs::path& path) {
    return path.u8string();
}

std::mutex clipboardMutex;
ClipboardReader clipboardReader;

// Starts a program found on PATH with the given arguments, without a shell,
// and reaps it so no zombie is left behind. Returns false when it can't start.
bool spawnDetachedTool(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

} // namespace

Platform getPlatform() {
    return Platform::LINUX;
}

int64_t measureTime() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t getElapsedMillis(int64_t start) {
    // The counter runs in nanoseconds.
    return (measureTime() - start) * 1000 / 1000000000LL;
}

std::string UTF8ToACP(const std::string& text) {
    // File names are UTF-8 on this system already.
    return text;
}

std::string realPath(const std::string& path) {
    return fromPath(fs::canonical(toPath(path)));
}

std::string getFileNameFromPath(const std::string& path) {
    fs::path p = toPath(path);
    if (!p.has_filename()) {
        p = p.parent_path();
    }
    return fromPath(p.filename());
}

std::string getDirNameFromPath(const std::string& path) {
    fs::path p = toPath(path);
    if (p == p.root_path()) {
        return path;
    }
    if (!p.has_filename()) {
        p = p.parent_path();
    }
    return fromPath(p.parent_path());
}

std::string getProgramPath() {
    char buffer[PATH_MAX + 1];
    ssize_t len = readlink("/proc/self/exe", buffer, PATH_MAX);
    if (len <= 0) {
        return "./";
    }
    buffer[len] = '\0';
    return getDirNameFromPath(buffer) + "/";
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    fs::file_status status = fs::status(toPath(path), ec);
    if (ec && ec.value() != ENOENT && ec.value() != ENOTDIR) {
        throw fs::filesystem_error("fileExists", toPath(path), ec);
    }
    return fs::exists(status);
}

void mkdir(const std::string& path) {
    fs::path p = toPath(path);
    std::error_code ec;
    if (fs::create_directory(p, ec)) {
        return;
    }
    if (ec) {
        throw fs::filesystem_error("mkdir", p, ec);
    }
    if (!fs::is_directory(p)) {
        throw fs::filesystem_error("mkdir", p, std::make_error_code(std::errc::file_exists));
    }
}

void mkpath(const std::string& path) {
    fs::create_directories(toPath(path));
}

void removeFile(const std::string& path) {
    fs::remove(toPath(path));
}

std::vector<DirEntry> readDirectory(const std::string& path) {
    std::vector<DirEntry> result;
    for (const fs::directory_entry& entry : fs::directory_iterator(toPath(path))) {
        std::string name = fromPath(entry.path().filename());
        if (name.empty() || name[0] == '.') {
            continue;
        }
        std::error_code ec;
        fs::file_status status = fs::status(entry.path(), ec);
        if (ec && ec.value() != ENOENT) {
            throw fs::filesystem_error("readDirectory", entry.path(), ec);
        }
        result.push_back(DirEntry{name, !ec && fs::is_directory(status)});
    }
    return result;
}

void writeFileAtomically(const std::string& path, std::string_view content) {
    const std::string temporary = path + ".tmp";
    auto failure = [&] {
        return fs::filesystem_error("cannot write file", path, std::error_code(errno, std::generic_category()));
    };

    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(temporary.c_str(), "wbe"), std::fclose);
    if (!file) {
        throw failure();
    }
    // The bytes must be on disk before the name points at them, or a power cut leaves an empty file.
    bool written = (content.empty() || std::fwrite(content.data(), content.size(), 1, file.get()) == 1) &&
                   std::fflush(file.get()) == 0 && fsync(fileno(file.get())) == 0;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        auto error = failure();
        unlink(temporary.c_str());
        throw error;
    }
}

std::string getLocalTime(const std::string& format) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[16];
    size_t len = std::strftime(buffer, sizeof(buffer), format.c_str(), &local);
    if (len == 0) {
        return "";
    }
    return std::string(buffer, len);
}

void setClipboardReader(ClipboardReader reader) {
    std::lock_guard<std::mutex> lock(clipboardMutex);
    clipboardReader = std::move(reader);
}

std::string getClipboardContent() {
    ClipboardReader reader;
    {
        std::lock_guard<std::mutex> lock(clipboardMutex);
        reader = clipboardReader;
    }
    if (!reader) {
        return "No clipboard access";
    }
    return reader();
}

std::string formatStringArgs(const char* format, va_list args) {
    char buffer[2048];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    return buffer;
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string result = formatStringArgs(format, args);
    va_end(args);
    return result;
}

void controlMediaPlayer(MediaControl command) {
    const char* verb = "play-pause";
    switch (command) {
    case MediaControl::PLAY_PAUSE:
        verb = "play-pause";
        break;
    case MediaControl::PREVIOUS:
        verb = "previous";
        break;
    case MediaControl::NEXT_TRACK:
        verb = "next";
        break;
    }
    spawnDetachedTool({"playerctl", verb});
}

std::string lower(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 'A' && u <= 'Z') {
            c = static_cast<char>(u - 'A' + 'a');
        }
    }
    return result;
}

std::string upper(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 'a' && u <= 'z') {
            c = static_cast<char>(u - 'a' + 'A');
        }
    }
    return result;
}

std::string getMachineID() {
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(file);
        std::string id;
        if (in && std::getline(in, id)) {
            while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) {
                id.pop_back();
            }
            if (!id.empty() && id.size() < 255) {
                return id;
            }
        }
    }
    return "";
}

void openBrowser(const std::string& url) {
    // Only web addresses are handed on: a file path or another scheme could
    // make the desktop open or run something local.
    std::string scheme = lower(url.substr(0, 8));
    if (scheme.rfind("http://", 0) != 0 && scheme.rfind("https://", 0) != 0) {
        logger::warn("Not opening non-web address in browser");
        return;
    }
    spawnDetachedTool({"xdg-open", url});
}

} // namespace platform

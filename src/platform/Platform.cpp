#include "platform/Platform.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

std::mutex clipboardMutex;
ClipboardReader clipboardReader;

// Reaps the tools started here once they end, so that none stays behind as a defunct child, without making the
// caller wait: xdg-open may live as long as the browser it started. Its thread runs only while a tool does.
class ToolReaper {
public:
    ToolReaper() = default;
    ToolReaper(const ToolReaper&) = delete;
    ToolReaper& operator=(const ToolReaper&) = delete;

    ~ToolReaper() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable()) {
            thread.join();
        }
    }

    void add(pid_t tool) {
        std::lock_guard<std::mutex> lock(mutex);
        tools.push_back(tool);
        if (!reaping) {
            // A thread that ended by itself is joined before the next one starts.
            if (thread.joinable()) {
                thread.join();
            }
            reaping = true;
            thread = std::thread(&ToolReaper::reap, this);
        }
    }

private:
    void reap() {
        constexpr std::chrono::milliseconds POLL{50};
        std::unique_lock<std::mutex> lock(mutex);
        while (!stopping) {
            auto hasEnded = [](pid_t tool) { return waitpid(tool, nullptr, WNOHANG) != 0; };
            tools.erase(std::remove_if(tools.begin(), tools.end(), hasEnded), tools.end());
            if (tools.empty()) {
                break;
            }
            wake.wait_for(lock, POLL, [this] { return stopping; });
        }
        reaping = false;
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::vector<pid_t> tools;
    bool reaping = false;
    bool stopping = false;
    std::thread thread;
};

// Starts a program from PATH without a shell; a missing program is ignored.
void startTool(std::string program, std::string argument) {
    static ToolReaper reaper;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", O_RDWR, 0);
    }
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    char* const argv[] = {program.data(), argument.data(), nullptr};
    pid_t tool = 0;
    if (posix_spawnp(&tool, argv[0], &actions, nullptr, argv, environ) == 0) {
        reaper.add(tool);
    }
    posix_spawn_file_actions_destroy(&actions);
}

// Independent of the locale, and safe for the bytes of UTF-8 sequences.
std::string replaceAlphabet(std::string text, char fromA, char toA) {
    for (char& c : text) {
        if (c >= fromA && c <= fromA + ('z' - 'a')) {
            c = static_cast<char>(c - fromA + toA);
        }
    }
    return text;
}

} // namespace

Platform getPlatform() {
    return Platform::LINUX;
}

int64_t measureTime() {
    return Clock::now().time_since_epoch().count();
}

int64_t getElapsedMillis(int64_t start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::duration(measureTime() - start)).count();
}

int getThreadId() {
    return gettid();
}

std::string UTF8ToACP(const std::string& text) {
    // Libraries on this system open UTF-8 file names as they are.
    return text;
}

std::string realPath(const std::string& path) {
    return fs::canonical(path);
}

std::string getFileNameFromPath(const std::string& path) {
    const fs::path parts(path);
    return parts.has_filename() ? parts.filename() : parts.parent_path().filename();
}

std::string getDirNameFromPath(const std::string& path) {
    return fs::path(path).parent_path();
}

std::string getProgramPath() {
    return getDirNameFromPath(fs::read_symlink("/proc/self/exe")) + "/";
}

bool fileExists(const std::string& path) {
    return fs::exists(path);
}

void mkdir(const std::string& path) {
    fs::create_directory(path);
}

void mkpath(const std::string& path) {
    fs::create_directories(path);
}

void removeFile(const std::string& path) {
    fs::remove(path);
}

std::vector<DirEntry> readDirectory(const std::string& path) {
    std::vector<DirEntry> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
        std::string name = entry.path().filename();
        if (!name.empty() && name.front() != '.') {
            entries.push_back({std::move(name), fs::is_directory(entry.path())});
        }
    }
    return entries;
}

void mkdirPrivate(const std::string& path) {
    auto failure = [&](const char* what, int error) {
        return fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
    };
    // With a separator at its end the system would follow a link at the last component.
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
        throw failure("cannot create directory", errno);
    }
    // Opened without following a link, so that a planted one neither has its target's mode changed nor
    // receives what belongs in this folder.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat link {};
        if (::lstat(folder.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            throw failure("refusing a folder that is a symbolic link", ELOOP);
        }
        throw failure("cannot create directory", error);
    }
    struct stat info {};
    const bool restricted = ::fstat(fd, &info) == 0 && ::fchmod(fd, info.st_mode & 07777 & ~(S_IRWXG | S_IRWXO)) == 0;
    const int error = errno;
    ::close(fd);
    if (!restricted) {
        throw failure("cannot create directory", error);
    }
}

void writeFileAtomically(const std::string& path, std::string_view content, bool ownerOnly) {
    const std::string temporary = path + ".tmp";
    auto failure = [&](int error) {
        return fs::filesystem_error("cannot write file", path, std::error_code(error, std::generic_category()));
    };

    // Always a file made anew: a leftover of a crash is removed (with its old mode), and a link planted in its
    // place is removed rather than written through. Exclusive creation never follows a link, so one planted
    // between the two steps only makes this attempt fail.
    int fd = -1;
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        ::unlink(temporary.c_str());
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    ownerOnly ? S_IRUSR | S_IWUSR : 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        throw failure(errno);
    }

    // The bytes must be on disk before the name points at them, or a power cut leaves an empty file.
    int error = 0;
    for (size_t done = 0; done < content.size() && error == 0;) {
        const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
        if (written > 0) {
            done += static_cast<size_t>(written);
        } else if (written == 0) {
            error = EIO;
        } else if (errno != EINTR) {
            error = errno;
        }
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        throw failure(error);
    }
}

std::string getLocalTime(const std::string& format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[16];
    return std::string(buffer, std::strftime(buffer, sizeof(buffer), format.c_str(), &local));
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
    char buffer[2048] = "";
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
    switch (command) {
    case MediaControl::PLAY_PAUSE:
        return startTool("playerctl", "play-pause");
    case MediaControl::PREVIOUS:
        return startTool("playerctl", "previous");
    case MediaControl::NEXT_TRACK:
        return startTool("playerctl", "next");
    }
}

std::string lower(const std::string& text) {
    return replaceAlphabet(text, 'A', 'a');
}

std::string upper(const std::string& text) {
    return replaceAlphabet(text, 'a', 'A');
}

std::string getMachineID() {
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string id;
        if (std::ifstream(file) >> id) {
            return id;
        }
    }
    return "";
}

void openBrowser(const std::string& url) {
    // A file path or another scheme could make the desktop open or run something local.
    const std::string address = lower(url);
    if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0) {
        logger::warn("Not opening non-web address in browser");
        return;
    }
    startTool("xdg-open", url);
}

} // namespace platform

/*
 * Waits on conditions, runs openssl, and changes process-wide state (environment, file size limit,
 * PATH) through objects that put the old state back when destroyed. These changes reach every
 * thread and the programs started meanwhile, so objects that change the same thing must be nested.
 */
#include "support/Process.h"

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace test {

bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    // The condition is asked before the deadline is looked at, so it runs at least once.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

size_t peakMemory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in units of 1024 bytes.
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

void openssl(const std::string& dir, const std::vector<std::string>& args) {
    std::vector<std::string> all{"openssl"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) {
        // These pointers lead into the strings of all, which must not change until the spawn is
        // done.
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    const std::string messages = dir + "openssl.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must follow the opening of standard output: both streams then share one file and offset, and
    // don't overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "openssl", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("Couldn't start openssl: " + std::string(std::strerror(spawned)));
    }
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so it is repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("openssl " + args.at(0) + " failed: " + readFile(messages));
    }
}

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value) : name(std::move(name)) {
    if (const char* current = std::getenv(this->name.c_str())) {
        // Copied, because the pointer from getenv may not outlive the next change to the variable.
        previous = current;
    }
    assign(value);
}

ScopedEnv::~ScopedEnv() {
    assign(previous);
}

void ScopedEnv::assign(const std::optional<std::string>& value) const {
    if (value) {
        setenv(name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
}

FileSizeLimit::FileSizeLimit(size_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous);
    struct rlimit limit = previous;
    // Only the soft limit is lowered; the hard limit stays, so the destructor may raise it again
    // without privileges.
    limit.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        throw std::runtime_error("Couldn't limit the file size: " + std::string(std::strerror(errno)));
    }
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
}

FileSizeLimit::~FileSizeLimit() {
    // The limit goes first: with the handler back too early, a write past the limit could still
    // end the process.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
}

// path needs dir to exist already, so dir must stay declared before it.
FakeTool::FakeTool(const std::string& name) : path("PATH", dir.path()) {
    // Created empty so that calls() can read it before the tool has run.
    const std::string record = dir.write("calls", "");
    // printf repeats its format for each argument: a call with a and "b c" adds two lines.
    const std::string script = dir.write(name, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + record + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

std::string FakeTool::calls() const {
    return readFile(dir.path() + "calls");
}

} // namespace test

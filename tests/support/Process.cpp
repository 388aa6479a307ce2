#include "support/Process.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace test {

bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

int runProgram(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return -1;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value) : name(std::move(name)) {
    if (const char* current = std::getenv(this->name.c_str())) {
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

FakeTool::FakeTool(const std::string& name) : path("PATH", dir.path()) {
    const std::string record = dir.write("calls", "");
    const std::string script = dir.write(name, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + record + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

std::string FakeTool::calls() const {
    return readFile(dir.path() + "calls");
}

} // namespace test

#include "support/Process.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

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

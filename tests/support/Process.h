// Control over what a test's process sees of its surroundings, and waiting for other threads or processes.
#pragma once

#include "support/Files.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace test {

// Generous, since tests run side by side under sanitizers.
constexpr std::chrono::seconds PATIENCE{60};

// Asks the condition on the calling thread until it holds. False when the patience runs out.
[[nodiscard]] bool eventually(const std::function<bool()>& condition);

// The process's peak resident memory in bytes. It never goes down; CTest runs each test case in a
// process of its own.
size_t peakMemory();

// Runs the openssl command with these arguments, without a shell, and waits for it. Its messages
// go to "openssl.log" in dir; a run that fails throws, quoting them.
void openssl(const std::string& dir, const std::vector<std::string>& args);

// Sets (or, without a value, removes) an environment variable for its own lifetime.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void assign(const std::optional<std::string>& value) const;

    std::string name;
    std::optional<std::string> previous;
};

// Lets no file of this process grow beyond a size for its own lifetime: a write past it fails with
// "File too large" as one on a full disk does, instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(size_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit previous {};
    void (*previousHandler)(int) = nullptr;
};

// The only program on PATH for its own lifetime; it records its arguments.
class FakeTool {
public:
    explicit FakeTool(const std::string& name);

    // One line per argument received so far.
    std::string calls() const;

private:
    TempDir dir;
    ScopedEnv path;
};

} // namespace test

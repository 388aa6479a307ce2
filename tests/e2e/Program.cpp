/*
 * Installs a private copy of the built program, runs it as a child process and gives tests its
 * log, output streams and exit status. The constructor prepares the files, so a test can change
 * them before start(). The process id links the other methods: start() sets it, sendSignal() and
 * waitForExit() use it, and it returns to 0 once the child has been reaped.
 */
#include "e2e/Program.h"

#include "platform/Platform.h"
#include "support/Process.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace test {

Program::Program() {
    // Item by item: the build's own folder may also hold the log and settings of a run by hand.
    platform::mkdir(folder());
    for (const std::string item : {"Orvix", "config.json", "icons", "charts"}) {
        fs::copy(ORVIX_PROGRAM_DIR "/" + item, folder() + item, fs::copy_options::recursive);
    }
    // The shipped configuration names the public tile host, which no test may reach.
    nlohmann::json config = nlohmann::json::parse(readFile(folder() + "config.json"));
    config["Maps"]["topoHost"] = "";
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(folder() + "config.json") << config.dump(4);
    // The bundled maps only: the build's tile cache stays behind.
    for (const std::string maps : {"GeoTIFFs", "EPSG-3857", "Mercator"}) {
        fs::create_directories(folder() + "MapTiles/" + maps);
        fs::copy(ORVIX_PROGRAM_DIR "/MapTiles/" + maps, folder() + "MapTiles/" + maps, fs::copy_options::recursive);
    }
    fs::copy(testdataDir() + "xplane", simulatorFolder(), fs::copy_options::recursive);
    // Leads the program, through its home folder, to the copied simulator data.
    root.write("home/.x-plane/x-plane_install_11.txt", simulatorFolder() + "\r\n");
}

Program::~Program() {
    if (process != 0) {
        // SIGKILL cannot be caught, so the wait after it ends, and no zombie is left behind.
        kill(process, SIGKILL);
        waitpid(process, nullptr, 0);
    }
}

void Program::start(const std::string& workingDirectory) {
    // The child gets its environment at the spawn, so HOME must be set before.
    const ScopedEnv home("HOME", root.path() + "home");
    // Both files must exist already, as the child opens them without O_CREAT. Writing them anew
    // also drops the output of an earlier run.
    const std::string errorFile = root.write("stderr", "");
    const std::string outputFile = root.write("stdout", "");
    std::string executable = folder() + "Orvix";
    char* const argv[] = {executable.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY, 0);
    if (!workingDirectory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    }
    // posix_spawn returns the error number itself instead of setting errno.
    const int error = posix_spawn(&process, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), executable);
    }
}

void Program::sendSignal(int signal) {
    // An id of 0 must not reach kill(), which would signal the test's own process group.
    if (process == 0 || kill(process, signal) != 0) {
        throw std::system_error(errno, std::generic_category(), "kill");
    }
}

int Program::waitForExit() {
    int status = 0;
    // With WNOHANG the call returns 0 while the child runs, so this polls until a time limit.
    // After a timeout the id is kept and the destructor ends the process.
    if (!eventually([&] { return waitpid(process, &status, WNOHANG) == process; })) {
        return -1;
    }
    process = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Program::log() const {
    const std::string file = folder() + "Orvix.log";
    return platform::fileExists(file) ? readFile(file) : "";
}

std::string Program::standardError() const {
    return readFile(root.path() + "stderr");
}

std::string Program::standardOutput() const {
    return readFile(root.path() + "stdout");
}

} // namespace test

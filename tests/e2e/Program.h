// A copy of the built program in a folder of its own, run as a child process with its own home folder.
#pragma once

#include "support/Files.h"

#include <string>

#include <sys/types.h>

namespace test {

class Program {
public:
    // Installs the program and a copy of the bundled simulator data.
    Program();
    // Kills the process if it still runs.
    ~Program();

    // These end in "/".
    std::string folder() const { return root.path() + "program/"; }
    std::string simulatorFolder() const { return root.path() + "xplane/"; }

    // In the given working directory, else in the test's own. The desktop build has no aircraft
    // folder and looks for the aircraft's manuals there.
    void start(const std::string& workingDirectory = "");
    void sendSignal(int signal);
    // The exit status; -1 when the process was killed by a signal or does not end.
    int waitForExit();

    std::string log() const;
    std::string standardError() const;
    std::string standardOutput() const;

private:
    TempDir root;
    pid_t process = 0;
};

} // namespace test

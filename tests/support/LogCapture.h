// Points the logger at a temporary file so that a test can read what was logged.
#pragma once

#include "support/Files.h"

#include <string>
#include <vector>

namespace test {

class LogCapture {
public:
    LogCapture();

    // The lines logged since construction without their time stamp, e.g. "w: Something failed".
    std::vector<std::string> lines() const;

    // How many of those lines contain the text.
    int count(const std::string& text) const;

private:
    TempDir dir;
};

} // namespace test

// Points the logger at a temporary file so that a test can read what was logged.
#pragma once

#include "support/Files.h"

#include <gtest/gtest.h>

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

    // Whether lines starting with these texts were logged in this order, whatever came between them.
    testing::AssertionResult hasInOrder(const std::vector<std::string>& beginnings) const;

private:
    TempDir dir;
};

} // namespace test

// World elements and failures as short texts, so that a test can compare them in one go.
#pragma once

#include "libxdata/world/World.h"

#include <sstream>

namespace test {

using Lines = std::vector<std::string>;

// The values with "|" between them.
template <typename First, typename... Rest>
std::string fields(const First& first, const Rest&... rest) {
    std::ostringstream text;
    text << first;
    ((text << '|' << rest), ...);
    return text.str();
}

// The message of the exception that the function throws; empty when it returns.
std::string errorOf(const std::function<void()>& fn);

// "53.5,10.75"
std::string describe(const xdata::Location& location);

// Identifier, location and everything attached.
std::string describe(const xdata::Fix& fix);

// A line for the airport and one for each frequency, runway end and weather report.
Lines describe(const xdata::Airport& airport);

// "T20>HAM UL1>AMLUH"
std::string describeConnections(const xdata::NavNode& node);

// Every airport and global fix with its connections, in identifier order. Needs the node grid.
std::string describe(const xdata::World& world);

} // namespace test

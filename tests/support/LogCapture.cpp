/*
 * Sends the logger's output to a temporary folder and reads the file afresh on each query.
 * Counting and order checks both work on the lines with their stamps cut off.
 */
#include "support/LogCapture.h"

#include "platform/Logger.h"

#include <algorithm>
#include <sstream>

namespace test {

LogCapture::LogCapture() {
    logger::init(dir.path());
}

std::vector<std::string> LogCapture::lines() const {
    // sizeof counts the terminating null, so this is 9: eight characters of time and the one after
    // them. "12:00:00 w: x" becomes "w: x".
    constexpr size_t STAMP_LENGTH = sizeof("12:00:00");
    std::istringstream log(readFile(dir.path() + "Orvix.log"));
    std::string line;
    std::getline(log, line); // the logger's own greeting

    std::vector<std::string> result;
    while (std::getline(log, line)) {
        // A line without colons at these places, such as the second line of a longer message, is
        // kept whole.
        bool stamped = line.size() >= STAMP_LENGTH && line[2] == ':' && line[5] == ':';
        result.push_back(stamped ? line.substr(STAMP_LENGTH) : line);
    }
    return result;
}

int LogCapture::count(const std::string& text) const {
    auto all = lines();
    return std::count_if(all.begin(), all.end(),
                         [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

testing::AssertionResult LogCapture::hasInOrder(const std::vector<std::string>& beginnings) const {
    const auto all = lines();
    auto position = all.begin();
    for (const std::string& text : beginnings) {
        position = std::find_if(position, all.end(), [&](const std::string& line) { return line.rfind(text, 0) == 0; });
        if (position == all.end()) {
            return testing::AssertionFailure()
                   << '"' << text << "\" is missing or early in " << testing::PrintToString(all);
        }
        // Steps past the match, so the same beginning given twice needs two lines.
        ++position;
    }
    return testing::AssertionSuccess();
}

} // namespace test

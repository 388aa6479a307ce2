// Newer data cycles add row types; such rows are skipped with one warning per type and file.
#pragma once

#include "libxdata/parsers/BaseParser.h"

#include <set>
#include <stdexcept>

namespace xdata {

class UnknownRowType : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class UnknownRowLog {
public:
    // Takes a warning in place of the log, for a file read on one thread and applied on another.
    using WarningHandler = std::function<void(const std::string&)>;

    explicit UnknownRowLog(const std::string& file) : file(file) {}

    void setWarningHandler(WarningHandler handler) { warningHandler = std::move(handler); }

    // Runs the line loop; a line for which the handler throws UnknownRowType is reported and skipped.
    void eachKnownLine(BaseParser& parser, const std::function<void()>& parseLine);

private:
    std::string file;
    std::set<std::string> reported;
    WarningHandler warningHandler;
};

} // namespace xdata

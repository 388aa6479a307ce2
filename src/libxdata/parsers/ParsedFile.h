// The records of one file and the warnings given while reading it, so that one thread can read and another apply.
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace xdata {

template <typename Record>
struct ParsedFile {
    std::vector<Record> records;

    // Each with the number of records read before it.
    std::vector<std::pair<size_t, std::string>> warnings;

    void addWarning(const std::string& warning) { warnings.emplace_back(records.size(), warning); }
};

template <typename Parser, typename = void>
struct GivesWarnings : std::false_type {};

template <typename Parser>
struct GivesWarnings<Parser, std::void_t<decltype(std::declval<Parser&>().setWarningHandler(nullptr))>>
    : std::true_type {};

// Runs the parser's loop over its whole file and keeps what it hands over.
template <typename Record, typename Parser>
ParsedFile<Record> parseWholeFile(Parser& parser, void (Parser::*loop)()) {
    ParsedFile<Record> file;
    parser.setAcceptor([&file](const Record& record) { file.records.push_back(record); });
    if constexpr (GivesWarnings<Parser>::value) {
        parser.setWarningHandler([&file](const std::string& warning) { file.addWarning(warning); });
    }
    (parser.*loop)();
    return file;
}

} // namespace xdata

// Runs a file parser over a text.
#pragma once

#include "Describe.h"
#include "support/Files.h"

#include <gmock/gmock.h>

namespace test {

inline const std::string HEADER = "I\n1100 Version\n";

struct ParseCase {
    std::string text;
    Lines records;
};

inline std::string withLineEnds(const std::string& text, const std::string& lineEnd) {
    std::string converted;
    for (char c : text) {
        converted += c == '\n' ? lineEnd : std::string(1, c);
    }
    return converted;
}

// The records of the text as the function describes them.
template <typename Parser, typename Describe>
Lines parseText(const std::string& text, void (Parser::*load)(), Describe describeRecord) {
    const TempDir dir;
    Lines records;
    Parser parser(dir.write("data", text));
    parser.setAcceptor([&](const auto& record) { records.push_back(describeRecord(record)); });
    (parser.*load)();
    return records;
}

// Checks every case with LF, CR LF and CR line ends.
template <typename Parser, typename Describe>
void expectRecords(void (Parser::*load)(), Describe describeRecord, const std::vector<ParseCase>& cases) {
    for (const auto& [text, records] : cases) {
        for (const char* lineEnd : {"\n", "\r\n", "\r"}) {
            const std::string converted = withLineEnds(text, lineEnd);
            EXPECT_EQ(parseText(converted, load, describeRecord), records) << testing::PrintToString(converted);
        }
    }
}

} // namespace test

/*
 * Drives the field readers that the other parsers build on, one line at a time. In the first test
 * a string of characters picks the readers to call in turn, so a case shows how each read leaves
 * the line for the next. The second test covers the header: the version, the rest of its line, the
 * rows after it and the messages for files that are not recognised.
 */
#include "libxdata/parsers/BaseParser.h"

#include "parsers/ParseText.h"

using namespace test;
using xdata::BaseParser;

namespace {

// A character without a case of its own is passed to skip(), and the value is then the error text,
// empty when the character was there.
std::string readField(BaseParser& parser, char reader) {
    switch (reader) {
    case 'i':
        return fields(parser.parseInt());
    case 'd':
        return fields(parser.parseDouble());
    case 'w':
        return fields(parser.parseWord());
    case 'r':
        return fields(parser.restOfLine());
    case ',':
        return parser.nextDelimitedWord(',');
    case 'c':
        return parser.nextCSVValue();
    case '$':
        return parser.isEOL() ? "end" : "more";
    default:
        return errorOf([&] { parser.skip(reader); });
    }
}

// A failed integer fails the rest of its line: after "x", even the 5 reads as 0. A failed double
// gives nan and costs only its own word, so the 4 after six bad doubles is still read. A read may
// also stop inside a word: "12.5" gives 12 as an integer and then 0.5 as a double.
TEST(BaseParser, ReadsFields) {
    const struct {
        std::string line, readers;
        Lines values;
    } cases[] = {
        {" 12.5 abc", "idw$w", {"12", "0.5", "abc", "end", ""}},
        {"+7\t-8 2147483647", "iii", {"7", "-8", "2147483647"}},
        {"x 5 word,b", "iiwdr,c$x", {"0", "0", "", "nan", "", "", "", "end", "Unexpected char in data"}},
        {"2147483648 5", "ii", {"0", "0"}},
        {"+-5 5", "ii", {"0", "0"}},
        {"3.5kg -3.25 +.5 1e3 1e", "ddddd", {"3.5", "-3.25", "0.5", "1000", "1"}},
        {"0x1.8p1 -0X10 0xg inf -Infinity NaN", "dddddd", {"3", "-16", "0", "inf", "-inf", "nan"}},
        {"1e999 1e-999 abc --1 +-1 - 4", "ddddddi", {"nan", "nan", "nan", "nan", "nan", "nan", "4"}},
        {"Köln \t two  words  ", "w$r$", {"Köln", "more", "two  words  ", "end"}},
        {std::string("a\0b", 3), "a$", {"", "end"}},
        {"4 .5;6", "i.i.i", {"4", "", "5", "Unexpected char in data", "6"}},
        {" RW 16L ,, x", ",,,,", {"RW16L", "", "x", ""}},
        {R"(VRP, "a, b" ,,52.1)", "ccccc", {"VRP", " a, b ", "", "52.1", ""}},
        {R"(a""b,"open,end)", "cc", {"ab", "open,end"}},
    };
    for (const auto& c : cases) {
        const TempDir dir;
        // Twice, as a failure must not reach into the next line.
        BaseParser parser(dir.write("data", c.line + "\r\n" + c.line));
        parser.eachLine([&] {
            Lines values;
            for (char reader : c.readers) {
                values.push_back(readField(parser, reader));
            }
            EXPECT_EQ(values, c.values) << c.line;
        });
        EXPECT_EQ(parser.getLineNumber(), 2);
    }
}

// An expected text is either version, rest of the header line and rows, or an error message. The
// message quotes at most 40 characters of the first line, with "..." after the quote if it is
// longer, and writes control characters and backslashes as hex: a tab becomes \x09.
TEST(BaseParser, ReadsTheHeader) {
    const std::pair<std::string, std::string> cases[] = {
        {"I\n1150 abc\n", "1150| abc"},
        {"A\r\n 1100\r\nrow\r\n", "1100||row"},
        {"I\r1150 abc\rrow\rrow", "1150| abc|row|row"},
        {"I\n1150 abc\rrow\n", "1150| abc|row"},
        {"I\nVersion 3\nrow", "0||row"},
        {"I", "0|"},
        {"I \n1100\n", "Unknown file format: \"I \" in data"},
        {"", "Unknown file format: empty file data"},
        {"\nI\n1100\n", "Unknown file format: \"\" in data"},
        {"\xEF\xBB\xBFI\n1100\n", "1100|"},
        {std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "Unknown file format: \"\\x89PNG\" in data"},
        {"C:\\x\tq\x7F\n", "Unknown file format: \"C:\\x5Cx\\x09q\\x7F\" in data"},
        {std::string(41, 'x') + "\nI\n", "Unknown file format: \"" + std::string(40, 'x') + "\"... in data"},
    };
    for (const auto& [text, expected] : cases) {
        const TempDir dir;
        BaseParser parser(dir.write("data", text));
        std::string result;
        // When parseHeader throws, the result is still empty, so result and error together are
        // just the message.
        const std::string error = errorOf([&] {
            const std::string header = parser.parseHeader();
            result = fields(parser.getVersion(), header);
            parser.eachLine([&] { result = fields(result, parser.restOfLine()); });
        });
        std::string message = result + error;
        // The message names the file with its temporary folder, which differs between runs;
        // without it, "data" is left.
        if (const size_t folder = message.find(dir.path()); folder != std::string::npos) {
            message.erase(folder, dir.path().size());
        }
        EXPECT_EQ(message, expected) << testing::PrintToString(text);
    }
}

} // namespace

/*
 * Checks how a file is cut into lines, whatever its line ends and wherever they fall in the
 * reader's blocks. It also covers line numbers beyond 32 bits and files that can't be opened or
 * read.
 */
#include "libxdata/parsers/LineReader.h"

#include "parsers/ParseText.h"

using namespace test;

namespace {

Lines readLines(const std::string& text) {
    const TempDir dir;
    xdata::LineReader reader(dir.write("data", text));
    Lines lines;
    while (const auto line = reader.next()) {
        lines.emplace_back(*line);
    }
    return lines;
}

// The first line end decides whether a lone CR ends a line: it does in "a\r\rb", but stays in the
// text after "a\n". A line end at the end of the file adds no empty line, and a byte-order mark
// goes only at the start of the file.
TEST(LineReader, SplitsAtTheFilesLineEnds) {
    const ParseCase cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a", {"a"}},
        {"a\n\nb \nc", {"a", "", "b ", "c"}},
        {"a\r\n\r\nb\nc\r\n", {"a", "", "b", "c"}},
        {"a\r\rb\r\nc\nd\r", {"a", "", "b", "c", "d"}},
        {"a\nstray\rreturn\n", {"a", "stray\rreturn"}},
        {"\xEF\xBB\xBF" "A\r\nb", {"A", "b"}},
        {"\xEF\xBB\xBF", {""}},
        {"a\n\xEF\xBB\xBF" "b", {"a", "\xEF\xBB\xBF" "b"}},
    };
    for (const auto& [text, lines] : cases) {
        EXPECT_EQ(readLines(text), lines) << testing::PrintToString(text);
    }
}

TEST(LineReader, CountsOnPastWhatAnIntHolds) {
    const TempDir dir;
    // The file's first line is still the one whose byte-order mark goes and whose end sets the others'.
    xdata::LineReader reader(dir.write("data", std::string("\xEF\xBB\xBF") + "a\r\rb\n"));
    // This is the largest 32-bit int, so the second line's number already needs 64 bits.
    reader.setFirstLineNumber(2147483647);
    std::vector<std::pair<std::string, int64_t>> lines;
    while (const auto line = reader.next()) {
        lines.emplace_back(*line, reader.getLineNumber());
    }
    const std::vector<std::pair<std::string, int64_t>> expected = {
        {"a", 2147483647}, {"", 2147483648}, {"b", 2147483649}};
    EXPECT_EQ(lines, expected);
}

TEST(LineReader, JoinsLinesAndLineEndsThatStraddleItsBlocks) {
    // Whatever power of two the block size is, one of these lengths puts a CR at the end of a block.
    for (size_t block = 4096; block <= 256 * 1024; block *= 2) {
        // With CR LF and a length of block - 1, the CR is the last byte of one block and the LF
        // the first of the next.
        for (size_t length = block - 5; length <= block + 1; length++) {
            for (const char* lineEnd : {"\n", "\r\n", "\r"}) {
                const std::string longLine(length, 'x');
                // EXPECT_EQ would print lines of up to 256 KiB on a failure; this prints only the
                // length.
                EXPECT_TRUE(readLines(withLineEnds(longLine + "\nb\n", lineEnd)) == (Lines{longLine, "b"})) << length;
                EXPECT_TRUE(readLines(withLineEnds("a\n" + longLine + "\nb", lineEnd)) == (Lines{"a", longLine, "b"}))
                    << length;
            }
        }
    }
}

TEST(LineReader, ReportsAMissingFileAndEndsAtAReadError) {
    const TempDir dir;
    EXPECT_EQ(errorOf([&] { xdata::LineReader(dir.path() + "nö"); }), "Couldn't open file: " + dir.path() + "nö");
    // A folder can be opened here but not read, so next() gives no line instead of throwing.
    EXPECT_FALSE(xdata::LineReader(dir.path()).next());
}

} // namespace

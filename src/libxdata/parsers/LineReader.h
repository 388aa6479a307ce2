// Streams the lines of a text file through one reused buffer.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xdata {

// LF and CR LF always end a line. A lone CR does so only where asked for, or in a file whose
// first line ends that way; elsewhere it is part of the line. A byte-order mark before the first line is dropped.
class LineReader {
public:
    explicit LineReader(const std::string& file);

    // Begins with the first line that starts at or after the offset, as if the file began there. For files whose
    // lines end in LF or CR LF.
    LineReader(const std::string& file, uint64_t offset);

    // The file's size when its first line ends in LF or CR LF, so that it can be read in pieces; else 0.
    static uint64_t getSizeIfSplittable(const std::string& file);

    // The line without its end, valid until the next call; nothing at the end of the file or after a read error.
    std::optional<std::string_view> next(bool loneCrEndsLine = false);

    // Of the line last returned, counting from 1 or the number set. In 64 bits: a file may hold more lines than an
    // int counts.
    int64_t getLineNumber() const { return lineNumber; }

    // Before the first line is read: the number that it gets.
    void setFirstLineNumber(int64_t number) { lineNumber = number - 1; }

    // Where in the file the line last returned begins.
    uint64_t getLineOffset() const { return lineOffset; }

private:
    size_t findLineEnd(bool stopAtCr) const;
    bool readMore();

    std::ifstream stream;
    std::vector<char> buffer;
    std::string_view unread;
    uint64_t unreadOffset = 0;
    uint64_t lineOffset = 0;
    int64_t lineNumber = 0;
    bool atFileStart = true;
    bool hasCrLineEnds = false;
};

} // namespace xdata

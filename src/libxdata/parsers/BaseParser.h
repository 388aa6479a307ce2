// The tokenizer under every file parser: header, line loop and readers for the fields of a line.
#pragma once

#include "libxdata/parsers/LineReader.h"

#include <functional>

namespace xdata {

// A field that cannot be read gives 0, NaN or an empty text. After a missing integer the rest of
// the line reads as missing, too. Returned views are valid while the line is being handled.
class BaseParser {
public:
    explicit BaseParser(const std::string& file) : fileName(file), reader(file) {}

    // From the first line that starts at or after the offset; see LineReader.
    BaseParser(const std::string& file, uint64_t offset) : reader(file, offset) {}

    // Reads the "A" or "I" line and the version line; returns the text after the version.
    // A file of another kind is reported with its name and the start of its first line.
    std::string parseHeader();
    int getVersion() const { return version; }

    // Calls the function once for every remaining line, with the field readers set to that line.
    void eachLine(const std::function<void()>& fn);

    // The same, until the function returns false.
    void eachLineWhile(const std::function<bool()>& fn);

    int64_t getLineNumber() const { return reader.getLineNumber(); }
    void setFirstLineNumber(int64_t number) { reader.setFirstLineNumber(number); }
    uint64_t getLineOffset() const { return reader.getLineOffset(); }

    void skipWhiteSpace();
    bool isEOL() const { return rest.empty() || rest.front() == '\0'; }

    // Consumes the next non-blank character and throws unless it is the expected one.
    void skip(char expected);

    std::string_view parseWord();
    std::string_view restOfLine();

    // Stops at the first character that is not part of the integer.
    int parseInt();

    // Consumes a whole word and converts its numeric prefix.
    double parseDouble();

    // The non-blank characters up to the delimiter.
    std::string nextDelimitedWord(char delimiter);

    // Keeps blanks; double quotes protect commas and are dropped.
    std::string nextCSVValue();

    // Converts like std::stod, but whatever the locale and without throwing.
    static std::optional<double> toDouble(std::string_view text);

private:
    std::string_view getLine();
    char takeChar();

    const std::string fileName;
    LineReader reader;
    std::string_view rest;
    int version = 0;
};

} // namespace xdata

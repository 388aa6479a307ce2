/*
 * Cuts the lines of a file into fields. The member rest views the unread part of the current line;
 * every field reader takes its text from the front of it, so fields come out in column order and
 * cannot be read twice. The line loops point it at the next line before each callback, whatever
 * the last one left unread. Number conversion avoids the locale and reports bad input by value,
 * while a wrong header or a failed skip throws.
 */
#include "libxdata/parsers/BaseParser.h"

#include "libxdata/Ascii.h"
#include "libxdata/world/Location.h"

#include <charconv>
#include <stdexcept>
#include <utility>

namespace xdata {
namespace {

std::string_view withoutLeadingBlanks(std::string_view text) {
    while (!text.empty() && ascii::isBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

// Leaves the text alone when it does not begin with the character.
bool consume(std::string_view& text, char c) {
    const bool found = !text.empty() && text.front() == c;
    if (found) {
        text.remove_prefix(1);
    }
    return found;
}

// Nothing when the text is no number or begins with a sign.
std::optional<double> toMagnitude(std::string_view text, std::chars_format format) {
    // The caller has already taken one sign. As std::from_chars accepts a minus itself, "--5"
    // would otherwise pass as a number. Text after the number is ignored, so "12.5ft" gives 12.5.
    double value = 0;
    if (consume(text, '-') ||
        std::from_chars(text.data(), text.data() + text.size(), value, format).ec != std::errc()) {
        return std::nullopt;
    }
    return value;
}

// A binary file may hold no line end for megabytes, and bytes that a terminal or the log would mangle.
std::string describeFirstLine(std::string_view line) {
    constexpr size_t SHOWN_BYTES = 40;
    std::string shown;
    // Unsigned, so that c >> 4 stays within 0 to 15 for bytes above 127 too. A backslash is
    // escaped as well, to keep it apart from the escapes: it shows as \x5C.
    for (const unsigned char c : line.substr(0, SHOWN_BYTES)) {
        if (c >= ' ' && c <= '~' && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            constexpr char DIGITS[] = "0123456789ABCDEF";
            shown += {'\\', 'x', DIGITS[c >> 4], DIGITS[c & 0xF]};
        }
    }
    return '"' + shown + (line.size() > SHOWN_BYTES ? "\"..." : "\"");
}

// A digit or point must follow the prefix. Plain "0x" is thus converted as decimal, which stops at
// the x and gives 0.
bool isHexadecimal(std::string_view text) {
    return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
           std::string_view(".0123456789abcdefABCDEF").find(text[2]) != std::string_view::npos;
}

} // namespace

std::string BaseParser::parseHeader() {
    const std::optional<std::string_view> origin = reader.next(true);
    // An empty optional differs from both letters, so an empty file also ends up here.
    if (origin != "A" && origin != "I") {
        const std::string what = origin ? describeFirstLine(*origin) + " in " : "empty file ";
        throw std::runtime_error("Unknown file format: " + what + fileName);
    }
    rest = getLine();
    version = parseInt();
    // Copied, as the view does not outlive the line. For "1100 Version" the version is 1100 and
    // the blank before the text is kept.
    return std::string(rest);
}

std::string_view BaseParser::getLine() {
    // At the end of the file the line counts as empty, which makes a missing version line read as
    // version 0.
    return reader.next(true).value_or("");
}

void BaseParser::eachLine(const std::function<void()>& fn) {
    while (const auto line = reader.next()) {
        rest = *line;
        fn();
    }
}

void BaseParser::eachLineWhile(const std::function<bool()>& fn) {
    while (const auto line = reader.next()) {
        rest = *line;
        // The line that stops the loop has already been taken from the reader and is not delivered
        // again.
        if (!fn()) {
            return;
        }
    }
}

void BaseParser::skipWhiteSpace() {
    rest = withoutLeadingBlanks(rest);
}

void BaseParser::skip(char expected) {
    skipWhiteSpace();
    // The test for an empty rest must come first, as takeChar needs a character. The end of the
    // line therefore throws, too.
    if (rest.empty() || takeChar() != expected) {
        throw std::runtime_error("Unexpected char in data");
    }
}

// Gives an empty word only at the end of the line, which callers use to detect that no columns are
// left.
std::string_view BaseParser::parseWord() {
    skipWhiteSpace();
    size_t length = 0;
    while (length < rest.size() && !ascii::isBlank(rest[length])) {
        length++;
    }
    const std::string_view word = rest.substr(0, length);
    rest.remove_prefix(length);
    return word;
}

std::string_view BaseParser::restOfLine() {
    skipWhiteSpace();
    return std::exchange(rest, {});
}

int BaseParser::parseInt() {
    skipWhiteSpace();
    // std::from_chars rejects a plus sign, so it is removed, but only before a digit: "+5" gives
    // 5, while "+-5" remains unreadable.
    if (rest.size() > 1 && ascii::isDigit(rest[1])) {
        consume(rest, '+');
    }
    int value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // Also reached when the number does not fit an int. Dropping the rest keeps the unread text
    // from being taken for the next column; the returned 0 looks the same as a real one.
    if (error != std::errc()) {
        rest = {};
        return 0;
    }
    rest.remove_prefix(end - rest.data());
    return value;
}

double BaseParser::parseDouble() {
    // The word is consumed even when it is no number, so unlike with parseInt the columns behind
    // it stay readable.
    return toDouble(parseWord()).value_or(NOT_A_NUMBER);
}

std::optional<double> BaseParser::toDouble(std::string_view text) {
    // std::from_chars knows neither the plus sign nor the "0x" prefix.
    text = withoutLeadingBlanks(text);
    // At most one sign is taken. "-0x1A" leaves "0x1A", whose digits give 26, and the sign is put
    // back below for -26.
    const bool negative = !consume(text, '+') && consume(text, '-');
    const auto magnitude = isHexadecimal(text) ? toMagnitude(text.substr(2), std::chars_format::hex)
                                               : toMagnitude(text, std::chars_format::general);
    return magnitude && negative ? -*magnitude : magnitude;
}

// Blanks inside the word are dropped, too: with a comma as delimiter, "AB C,D" gives "ABC" and
// leaves "D". The delimiter is consumed, and the end of the line also ends a word.
std::string BaseParser::nextDelimitedWord(char delimiter) {
    std::string word;
    while (!rest.empty()) {
        const char c = takeChar();
        if (ascii::isBlank(c)) {
            continue;
        }
        if (c == delimiter) {
            break;
        }
        word += c;
    }
    return word;
}

// From a,"b, c",d the second call gives b, c with its comma and blank. A quote that is never
// closed makes the value run to the end of the line.
std::string BaseParser::nextCSVValue() {
    std::string value;
    bool quoted = false;
    while (!rest.empty()) {
        const char c = takeChar();
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            break;
        } else {
            value += c;
        }
    }
    return value;
}

// The rest must not be empty; every caller checks that first.
char BaseParser::takeChar() {
    const char c = rest.front();
    rest.remove_prefix(1);
    return c;
}

} // namespace xdata

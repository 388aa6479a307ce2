#include "libxdata/parsers/LineReader.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace xdata {
namespace {

constexpr size_t BLOCK_SIZE = 32 * 1024;
constexpr size_t NOT_FOUND = std::string_view::npos;

} // namespace

LineReader::LineReader(const std::string& file)
    : stream(std::filesystem::u8path(file), std::ios::binary), buffer(BLOCK_SIZE) {
    if (!stream) {
        throw std::runtime_error("Couldn't open file: " + file);
    }
}

std::optional<std::string_view> LineReader::next(bool loneCrEndsLine) {
    const bool isFirstLine = lineNumber == 0;
    const bool stopAtCr = loneCrEndsLine || hasCrLineEnds || isFirstLine;

    // The byte after the line end is needed too: it may be the LF of a CR LF.
    size_t end = findLineEnd(stopAtCr);
    while (end + 1 >= unread.size() && readMore()) {
        end = findLineEnd(stopAtCr);
    }
    if (unread.empty()) {
        return std::nullopt;
    }

    std::string_view line = unread.substr(0, end);
    const std::string_view ending = unread.substr(end, 2);
    const bool isCrLf = ending == "\r\n";
    unread.remove_prefix(std::min(unread.size(), end + (isCrLf ? 2 : 1)));

    if (isFirstLine) {
        // Editors on some systems begin a UTF-8 file with a byte-order mark.
        constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
        if (line.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
            line.remove_prefix(BYTE_ORDER_MARK.size());
        }
        hasCrLineEnds = !isCrLf && !ending.empty() && ending.front() == '\r';
    }
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    lineNumber++;
    return line;
}

// The size of the unread text when it holds no line end.
size_t LineReader::findLineEnd(bool stopAtCr) const {
    if (stopAtCr) {
        const auto isLineEnd = [](char c) { return c == '\r' || c == '\n'; };
        return std::find_if(unread.begin(), unread.end(), isLineEnd) - unread.begin();
    }
    const size_t end = unread.find('\n');
    return end == NOT_FOUND ? unread.size() : end;
}

bool LineReader::readMore() {
    if (!stream) {
        return false;
    }
    const size_t kept = unread.size();
    if (kept == buffer.size()) {
        buffer.resize(2 * kept);
    } else {
        std::char_traits<char>::move(buffer.data(), unread.data(), kept);
    }
    stream.read(buffer.data() + kept, static_cast<std::streamsize>(buffer.size() - kept));
    unread = {buffer.data(), kept + static_cast<size_t>(stream.gcount())};
    return stream.gcount() > 0;
}

} // namespace xdata

/*
 * Cuts a file into lines that are views into one block buffer. The unread view marks the bytes not
 * yet handed out; next takes a line off its front and calls readMore when the line or its ending
 * may go on beyond it. Offsets are counted in consumed bytes, line ends and byte-order mark
 * included, so they stay true positions in the file.
 */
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

LineReader::LineReader(const std::string& file, uint64_t offset) : LineReader(file) {
    if (offset == 0) {
        return;
    }
    // The rest of the line before the offset goes; it is empty when a line ends just before it.
    stream.seekg(static_cast<std::streamoff>(offset - 1));
    unreadOffset = offset - 1;
    // Text from the middle of a file must not be tested for a byte-order mark or decide whether a
    // lone CR ends lines.
    atFileStart = false;
    lineNumber = 1;
    next();
}

uint64_t LineReader::getSizeIfSplittable(const std::string& file) {
    std::ifstream stream(std::filesystem::u8path(file), std::ios::binary | std::ios::ate);
    const auto size = static_cast<std::streamoff>(stream.tellg());
    // A failed open or tellg gives -1, which is caught here together with the empty file.
    if (!stream || size <= 0) {
        return 0;
    }
    std::string head(static_cast<size_t>(std::min<std::streamoff>(size, BLOCK_SIZE)), '\0');
    stream.seekg(0);
    if (!stream || !stream.read(head.data(), static_cast<std::streamsize>(head.size()))) {
        return 0;
    }
    const size_t end = head.find_first_of("\r\n");
    // A first line longer than the block shows no end and counts as not splittable, as does a CR
    // in the block's last byte.
    const bool endsInLf = end != std::string::npos && (head[end] == '\n' || head.compare(end, 2, "\r\n") == 0);
    return endsInLf ? static_cast<uint64_t>(size) : 0;
}

std::optional<std::string_view> LineReader::next(bool loneCrEndsLine) {
    const bool isFirstLine = atFileStart;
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
    // A last line without an end has nothing after it to consume, so the count stops at the size.
    const size_t consumed = std::min(unread.size(), end + (isCrLf ? 2 : 1));
    unread.remove_prefix(consumed);
    lineOffset = unreadOffset;
    unreadOffset += consumed;

    if (isFirstLine) {
        // Editors on some systems begin a UTF-8 file with a byte-order mark.
        constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
        if (line.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
            line.remove_prefix(BYTE_ORDER_MARK.size());
        }
        hasCrLineEnds = !isCrLf && !ending.empty() && ending.front() == '\r';
        atFileStart = false;
    }
    // When only LF was searched for, the CR of a CR LF is still on the line: "AB\r\n" was cut at 3
    // and leaves "AB\r".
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
    // A full buffer means the unread text starts at its front, where resize keeps it; otherwise it
    // is moved there to make room behind it.
    if (kept == buffer.size()) {
        buffer.resize(2 * kept);
    } else {
        std::char_traits<char>::move(buffer.data(), unread.data(), kept);
    }
    stream.read(buffer.data() + kept, static_cast<std::streamsize>(buffer.size() - kept));
    // The old view may point to freed or shifted memory, so it is set anew even if nothing was
    // read.
    unread = {buffer.data(), kept + static_cast<size_t>(stream.gcount())};
    return stream.gcount() > 0;
}

} // namespace xdata

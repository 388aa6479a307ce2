#include "lvgl/misc/TextLayout.h"

#include "lvgl/font/Pen.h"
#include "lvgl/misc/Utf8.h"

#include <charconv>
#include <limits>

namespace lvgl {

namespace {

constexpr std::string_view DOTS = "...";
constexpr char COMMAND_MARK = '#';
constexpr size_t COLOR_DIGITS = 6;

// The colour, if the text starts with "RRGGBB ".
std::optional<lv_color_t> parseColor(std::string_view text) {
    if (text.size() <= COLOR_DIGITS || text[COLOR_DIGITS] != ' ') {
        return std::nullopt;
    }
    uint32_t rgb = 0;
    const char* digitsEnd = text.data() + COLOR_DIGITS;
    if (std::from_chars(text.data(), digitsEnd, rgb, 16).ptr != digitsEnd) {
        return std::nullopt;
    }
    return lv_color_hex(rgb);
}

int measure(std::string_view text, const lv_style_t::Text& style) {
    Pen pen(style);
    for (size_t offset = 0; offset < text.size();) {
        pen.put(utf8::decode(text, offset));
    }
    return pen.width();
}

} // namespace

TextLayout::TextLayout(std::string_view source, const lv_style_t::Text& style, Size limit, bool recolor)
    : textStyle(style) {
    if (recolor) {
        parseColorCommands(source);
    } else {
        shown = source;
    }
    breakLines(limit);
}

void TextLayout::parseColorCommands(std::string_view source) {
    bool colored = false;
    for (size_t i = 0; i < source.size(); ++i) {
        const std::string_view rest = source.substr(i + 1);
        if (source[i] != COMMAND_MARK) {
            shown += source[i];
        } else if (colored) {
            colorSpans.back().end = shown.size();
            colored = false;
        } else if (const auto color = parseColor(rest)) {
            colorSpans.push_back({shown.size(), std::string::npos, *color});
            colored = true;
            i += COLOR_DIGITS + 1;
        } else {
            shown += COMMAND_MARK;
            i += !rest.empty() && rest.front() == COMMAND_MARK;
        }
    }
}

void TextLayout::breakLines(Size limit) {
    const int maxWidth = limit.width > 0 ? limit.width : std::numeric_limits<int>::max();
    const size_t maxLines = limit.height > 0 ? std::max((limit.height + textStyle.line_space) / linePitch(), 1)
                                             : std::numeric_limits<size_t>::max();
    for (size_t begin = 0;;) {
        Line& line = brokenLines.emplace_back(fitLine(begin, maxWidth));
        if (line.end == shown.size()) {
            return;
        }
        begin = line.end + (shown[line.end] == '\n');
        if (brokenLines.size() == maxLines) {
            if (begin < shown.size()) {
                endWithDots(line, maxWidth);
            }
            return;
        }
    }
}

// Lines break after blanks, which may hang over the edge; only a word too long for a line of its own is split.
TextLayout::Line TextLayout::fitLine(size_t begin, int maxWidth) const {
    size_t end = fittingEnd(begin, maxWidth);
    if (end == shown.size() || shown[end] == '\n') {
        return {begin, end, widthOf(begin, end)};
    }

    const std::string_view fitting = std::string_view(shown).substr(begin, end - begin + 1);
    const size_t blank = fitting.rfind(' ');
    if (blank == std::string_view::npos) {
        end = std::max(end, utf8::next(shown, begin));
        return {begin, end, widthOf(begin, end)};
    }
    end = std::min(shown.find_first_not_of(' ', begin + blank), shown.size());
    return {begin, end, widthOf(begin, begin + blank)};
}

void TextLayout::endWithDots(Line& line, int maxWidth) {
    shown.resize(fittingEnd(line.begin, maxWidth - measure(DOTS, textStyle) - textStyle.letter_space));
    shown += DOTS;
    line = {line.begin, shown.size(), widthOf(line.begin, shown.size())};
}

// Where the paragraph ends or, before that, the first character that would exceed the width.
size_t TextLayout::fittingEnd(size_t begin, int maxWidth) const {
    Pen pen(textStyle);
    size_t end = begin;
    while (end < shown.size() && shown[end] != '\n') {
        size_t next = end;
        pen.put(utf8::decode(shown, next));
        if (pen.width() > maxWidth) {
            break;
        }
        end = next;
    }
    return end;
}

int TextLayout::widthOf(size_t begin, size_t end) const {
    return measure(std::string_view(shown).substr(begin, end - begin), textStyle);
}

int TextLayout::linePitch() const {
    return std::max(textStyle.font->line_height + textStyle.line_space, 1);
}

Size TextLayout::size() const {
    int width = 0;
    for (const Line& line : brokenLines) {
        width = std::max(width, line.width);
    }
    return {width, static_cast<int>(brokenLines.size()) * linePitch() - textStyle.line_space};
}

std::optional<lv_color_t> TextLayout::colorAt(size_t offset) const {
    const auto span = std::partition_point(colorSpans.begin(), colorSpans.end(),
                                           [offset](const ColorSpan& candidate) { return candidate.end <= offset; });
    if (span == colorSpans.end() || span->begin > offset) {
        return std::nullopt;
    }
    return span->color;
}

Point TextLayout::positionOf(size_t offset) const {
    const auto following = std::partition_point(brokenLines.begin(), brokenLines.end(),
                                                [offset](const Line& line) { return line.begin <= offset; });
    const auto line = std::prev(following);
    return {widthOf(line->begin, offset), static_cast<int>(line - brokenLines.begin()) * linePitch()};
}

size_t TextLayout::offsetAt(Point position) const {
    const size_t index = std::clamp(position.y / linePitch(), 0, static_cast<int>(brokenLines.size()) - 1);
    const Line& line = brokenLines[index];

    // The end of a wrapped line is also the start of the next one, where a cursor would be shown.
    const bool wrapped = index + 1 < brokenLines.size() && brokenLines[index + 1].begin == line.end;
    const size_t last = wrapped ? utf8::previous(shown, line.end) : line.end;

    const size_t before = std::min(fittingEnd(line.begin, position.x), last);
    const size_t after = std::min(utf8::next(shown, before), last);
    return 2 * position.x < widthOf(line.begin, before) + widthOf(line.begin, after) ? before : after;
}

} // namespace lvgl

// A text broken into lines: what is measured, drawn and pointed at.
#pragma once

#include "lvgl/core/lv_style.h"
#include "lvgl/misc/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lvgl {

class TextLayout {
public:
    // Offsets count bytes of text().
    struct Line {
        size_t begin;
        size_t end;
        int width;
    };

    // Lines break at the limit's width, and the last line within its height ends in dots if text is left over.
    // A width or height of 0 is no limit.
    TextLayout(std::string_view source, const lv_style_t::Text& style, Size limit = {}, bool recolor = false);

    // What is shown: the source without colour commands, and cut if it is too long.
    const std::string& text() const { return shown; }
    const std::vector<Line>& lines() const { return brokenLines; }
    const lv_style_t::Text& style() const { return textStyle; }
    int linePitch() const;
    Size size() const;

    // The colour that a command gives the character at the offset.
    std::optional<lv_color_t> colorAt(size_t offset) const;

    // Between the offset of a character and its top-left corner.
    Point positionOf(size_t offset) const;
    size_t offsetAt(Point position) const;

private:
    struct ColorSpan {
        size_t begin;
        size_t end;
        lv_color_t color;
    };

    void parseColorCommands(std::string_view source);
    void breakLines(Size limit);
    Line fitLine(size_t begin, int maxWidth) const;
    void endWithDots(Line& line, int maxWidth);
    size_t fittingEnd(size_t begin, int maxWidth) const;
    int widthOf(size_t begin, size_t end) const;

    lv_style_t::Text textStyle;
    std::string shown;
    std::vector<ColorSpan> colorSpans;
    std::vector<Line> brokenLines;
};

} // namespace lvgl

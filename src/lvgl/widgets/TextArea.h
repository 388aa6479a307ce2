// The text area behind lv_ta.h.
#pragma once

#include "lvgl/widgets/Label.h"
#include "lvgl/widgets/Page.h"
#include "lvgl/widgets/lv_ta.h"

namespace lvgl {

class TextArea : public Page {
public:
    TextArea();

    const char* typeName() const override { return "lv_ta"; }

    const std::string& text() const { return label.text(); }
    void setText(std::string_view newText);
    void setOneLine(bool enabled);
    void insert(std::string_view addition);
    void deleteBeforeCursor();

    void cursorLeft();
    void cursorRight();
    size_t charactersBeforeCursor() const;
    void showCursor(bool shown);

    // The cursor is kept clear of the keyboard where that lies over the lower part of the text area.
    void setKeyboard(Object* object);

protected:
    Size arrangeContent(Object* changed) override;
    bool placesContent() const override { return true; }
    void onResized() override;
    void onReleased(Pointer& pointer) override;
    void drawAboveChildren(const Canvas& canvas, const Rect& area) const override;

private:
    void replace(size_t begin, size_t end, std::string_view replacement);
    void moveCursor(size_t offset);
    Rect cursorLine() const;
    int coveredHeight() const;
    int lineHeight() const { return label.style().text.font->line_height; }

    Label& label;
    const lv_style_t& cursorStyle;
    Ref<Object> keyboard;
    size_t cursor = 0; // in bytes
    bool cursorShown = true;
    std::optional<int> multiLineHeight; // set while in one-line mode
};

} // namespace lvgl

#include "lvgl/widgets/TextArea.h"

#include "lvgl/core/Widget.h"
#include "lvgl/draw/Box.h"
#include "lvgl/misc/Utf8.h"
#include "lvgl/themes/Theme.h"

namespace lvgl {

namespace {

constexpr Size DEFAULT_SIZE{300, 120};
constexpr int CURSOR_WIDTH = 2;

// The cursor starts this far below the top of its line, which is room for accents.
constexpr int CURSOR_TOP = 4;

// The scroll position nearest to `current` at which the span from `first` to `last` is in view.
int positionShowing(int current, int viewLength, int first, int last) {
    return std::min(std::max(current, last - viewLength), first);
}

} // namespace

TextArea::TextArea()
    : Page(&theme().ta.bg, &theme().ta.scrl, DEFAULT_SIZE), label(content().addPart<Label>(LV_LABEL_LONG_BREAK)),
      cursorStyle(theme().ta.cursor) {}

void TextArea::setText(std::string_view newText) {
    replace(0, text().size(), newText);
}

void TextArea::setOneLine(bool enabled) {
    if (enabled == multiLineHeight.has_value()) {
        return;
    }
    const int oneLineHeight = padded(padded({0, lineHeight()}, content().padding()), padding()).height;
    const int height = multiLineHeight.value_or(oneLineHeight);
    multiLineHeight = enabled ? std::optional(size().height) : std::nullopt;
    label.setLongMode(enabled ? LV_LABEL_LONG_EXPAND : LV_LABEL_LONG_BREAK);
    setScrollbarMode(enabled ? LV_SB_MODE_OFF : LV_SB_MODE_AUTO);
    resize({size().width, height});
    setText(text());
}

void TextArea::insert(std::string_view addition) {
    replace(cursor, cursor, addition);
}

void TextArea::deleteBeforeCursor() {
    replace(utf8::previous(text(), cursor), cursor, {});
}

void TextArea::replace(size_t begin, size_t end, std::string_view replacement) {
    std::string edited = text().substr(0, begin);
    // Malformed bytes, which the clipboard can bring, become the unknown characters they are shown as, so that no
    // later edit can join them into another character with the cursor inside it.
    const std::string valid = utf8::makeValid(replacement);
    std::copy_if(valid.begin(), valid.end(), std::back_inserter(edited),
                 [this](char byte) { return !multiLineHeight || (byte != '\n' && byte != '\r'); });
    cursor = edited.size();
    edited.append(text(), end);
    label.setText(edited);
    moveCursor(cursor);
}

void TextArea::cursorLeft() {
    moveCursor(utf8::previous(text(), cursor));
}

void TextArea::cursorRight() {
    moveCursor(utf8::next(text(), cursor));
}

size_t TextArea::charactersBeforeCursor() const {
    return utf8::length(std::string_view(text()).substr(0, cursor));
}

void TextArea::showCursor(bool shown) {
    cursorShown = shown;
    invalidate();
}

void TextArea::setKeyboard(Object* object) {
    keyboard = object;
    moveCursor(cursor);
}

void TextArea::moveCursor(size_t offset) {
    cursor = offset;
    invalidate();
    refreshContent();

    // The label's distance from the corner doubles as the margin around the cursor.
    const Rect line = cursorLine();
    const Point margin = label.rect().origin();
    const Point position = scrollPosition();
    scrollTo({positionShowing(position.x, viewport().width, line.x - margin.x, line.x + margin.x),
              positionShowing(position.y, viewport().height - coveredHeight(), line.y - margin.y,
                              line.bottom() + margin.y)});
}

// Relative to the content. Blanks may hang over the label's edge, the cursor may not.
Rect TextArea::cursorLine() const {
    const Point position = label.layout().positionOf(cursor);
    return Rect{std::min(position.x, label.size().width), position.y, CURSOR_WIDTH, lineHeight()}.movedBy(
        label.rect().origin());
}

int TextArea::coveredHeight() const {
    if (!keyboard || keyboard->isHidden()) {
        return 0;
    }
    const Rect view = viewport().movedBy(coords().origin());
    const Rect keys = keyboard->coords();
    return keys.overlaps(view) && keys.y >= view.y + lineHeight() ? view.bottom() - keys.y : 0;
}

Size TextArea::arrangeContent(Object*) {
    // A box with little more than the height of a line gives up vertical padding rather than cut the text.
    Padding margins = content().padding();
    const int spare = std::max(viewport().height - lineHeight(), 0);
    if (spare < margins.top + margins.bottom) {
        margins.top = spare * margins.top / (margins.top + margins.bottom);
        margins.bottom = spare - margins.top;
    }
    const int width = multiLineHeight ? label.size().width : std::max(fitWidth(), 1);
    label.setRect({margins.left, margins.top, width, label.size().height});

    const Size needed = padded(label.size(), margins);
    return {needed.width, needed.height + coveredHeight()};
}

void TextArea::onResized() {
    moveCursor(cursor);
}

void TextArea::onReleased(Pointer& pointer) {
    if (!isScrollbarHeld()) {
        moveCursor(label.layout().offsetAt(localPoint(pointer) - content().rect().origin() - label.rect().origin()));
    }
    Page::onReleased(pointer);
}

void TextArea::drawAboveChildren(const Canvas& canvas, const Rect& area) const {
    if (cursorShown) {
        const Rect line = cursorLine().movedBy(area.origin() + content().rect().origin());
        const Rect bar = Rect::fromEdges(line.x, line.y + CURSOR_TOP, line.right(), line.bottom() - 1);
        drawBox(canvas.clippedTo(viewport().movedBy(area.origin())), bar, cursorStyle.body);
    }
    Page::drawAboveChildren(canvas, area);
}

} // namespace lvgl

using namespace lvgl;

lv_obj_t* lv_ta_create(lv_obj_t* parent, const lv_obj_t* copy) {
    return create<TextArea>(parent, copy);
}

void lv_ta_set_text(lv_obj_t* ta, const char* text) {
    if (auto* area = as<TextArea>(ta)) {
        area->setText(orEmpty(text));
    }
}

const char* lv_ta_get_text(const lv_obj_t* ta) {
    const auto* area = as<TextArea>(ta);
    return area ? area->text().c_str() : "";
}

void lv_ta_set_one_line(lv_obj_t* ta, bool enabled) {
    if (auto* area = as<TextArea>(ta)) {
        area->setOneLine(enabled);
    }
}

void lv_ta_add_char(lv_obj_t* ta, uint32_t character) {
    std::string bytes;
    for (; character != 0; character >>= 8) {
        bytes += static_cast<char>(character & 0xFF);
    }
    lv_ta_add_text(ta, bytes.c_str());
}

void lv_ta_add_text(lv_obj_t* ta, const char* text) {
    if (auto* area = as<TextArea>(ta)) {
        area->insert(orEmpty(text));
    }
}

void lv_ta_del_char(lv_obj_t* ta) {
    if (auto* area = as<TextArea>(ta)) {
        area->deleteBeforeCursor();
    }
}

void lv_ta_cursor_left(lv_obj_t* ta) {
    if (auto* area = as<TextArea>(ta)) {
        area->cursorLeft();
    }
}

void lv_ta_cursor_right(lv_obj_t* ta) {
    if (auto* area = as<TextArea>(ta)) {
        area->cursorRight();
    }
}

uint32_t lv_ta_get_cursor_pos(const lv_obj_t* ta) {
    const auto* area = as<TextArea>(ta);
    return area ? static_cast<uint32_t>(area->charactersBeforeCursor()) : 0;
}

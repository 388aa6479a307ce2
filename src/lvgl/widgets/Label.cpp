#include "lvgl/widgets/Label.h"

#include "lvgl/core/Widget.h"

namespace lvgl {

Label::Label(lv_label_long_mode_t mode, TextAlign align) : mode(mode), align(align) {
    setClickable(false);
    fitToText();
}

void Label::setText(std::string_view newText) {
    source = newText;
    refresh();
}

void Label::setLongMode(lv_label_long_mode_t newMode) {
    mode = newMode;
    refresh();
}

void Label::setRecolor(bool enabled) {
    recolor = enabled;
    refresh();
}

const TextLayout& Label::layout() const {
    if (!cachedLayout || cachedLimit != limit()) {
        cachedLimit = limit();
        cachedLayout = std::make_unique<TextLayout>(source, style().text, cachedLimit, recolor);
    }
    return *cachedLayout;
}

Size Label::limit() const {
    return {mode == LV_LABEL_LONG_EXPAND ? 0 : size().width, mode == LV_LABEL_LONG_DOT ? size().height : 0};
}

void Label::onResized() {
    fitToText();
}

void Label::refresh() {
    cachedLayout.reset();
    invalidate();
    fitToText();
}

void Label::fitToText() {
    if (mode == LV_LABEL_LONG_DOT) {
        return;
    }
    // A breaking label that has no width yet takes that of its first text.
    const Size needed = layout().size();
    resize({limit().width > 0 ? limit().width : needed.width, needed.height});
}

void Label::draw(const Canvas& canvas, const Rect& area) const {
    drawText(canvas, area, layout(), align);
}

} // namespace lvgl

using namespace lvgl;

lv_obj_t* lv_label_create(lv_obj_t* parent, const lv_obj_t* copy) {
    return create<Label>(parent, copy);
}

void lv_label_set_text(lv_obj_t* label, const char* text) {
    if (auto* widget = as<Label>(label)) {
        widget->setText(orEmpty(text));
    }
}

const char* lv_label_get_text(const lv_obj_t* label) {
    const auto* widget = as<Label>(label);
    return widget ? widget->text().c_str() : "";
}

std::string lv_label_get_shown_text(const lv_obj_t* label) {
    std::string shown;
    if (const auto* widget = as<Label>(label)) {
        const TextLayout& layout = widget->layout();
        for (const TextLayout::Line& line : layout.lines()) {
            shown.append(layout.text(), line.begin, line.end - line.begin).push_back('\n');
        }
        shown.pop_back();
    }
    return shown;
}

void lv_label_set_long_mode(lv_obj_t* label, lv_label_long_mode_t mode) {
    if (auto* widget = as<Label>(label)) {
        widget->setLongMode(mode);
    }
}

void lv_label_set_recolor(lv_obj_t* label, bool enabled) {
    if (auto* widget = as<Label>(label)) {
        widget->setRecolor(enabled);
    }
}

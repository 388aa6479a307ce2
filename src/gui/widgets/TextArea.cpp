#include "gui/widgets/TextArea.h"

#include "lvgl/lvgl.h"

namespace orvix {

TextArea::TextArea(std::shared_ptr<Widget> parent, const std::string& text) : Widget(std::move(parent)) {
    setObj(lv_ta_create(parentObj(), nullptr));
    setText(text);
}

void TextArea::setText(const std::string& text) {
    lv_ta_set_text(obj(), text.c_str());
}

std::string TextArea::getText() const {
    return lv_ta_get_text(obj());
}

void TextArea::setMultiLine(bool multiLine) {
    lv_ta_set_one_line(obj(), !multiLine);
}

} // namespace orvix

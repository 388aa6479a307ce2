#include "gui/widgets/Label.h"

#include "lvgl/lvgl.h"
#include "platform/Platform.h"

#include <cstdarg>

namespace orvix {

Label::Label(std::shared_ptr<Widget> parent, const std::string& text) : Widget(std::move(parent)) {
    setObj(lv_label_create(parentObj(), nullptr));
    setText(text);
}

void Label::setText(const std::string& text) {
    if (text != lv_label_get_text(obj())) {
        lv_label_set_text(obj(), text.c_str());
    }
}

void Label::setTextFormatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = platform::formatStringArgs(format, args);
    va_end(args);
    setText(text);
}

void Label::setLongMode(bool wrap) {
    lv_label_set_long_mode(obj(), wrap ? LV_LABEL_LONG_BREAK : LV_LABEL_LONG_DOT);
}

void Label::setAllowColors(bool allow) {
    lv_label_set_recolor(obj(), allow);
}

} // namespace orvix

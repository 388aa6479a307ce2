#include "gui/widgets/DropDownList.h"

#include "lvgl/lvgl.h"

#include <algorithm>

namespace orvix {

namespace {

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    const char* separator = "";
    for (const std::string& line : lines) {
        text.append(separator).append(line);
        separator = "\n";
    }
    return text;
}

} // namespace

DropDownList::DropDownList(std::shared_ptr<Widget> parent, const std::vector<std::string>& options, int maxWidth)
    : Widget(std::move(parent)) {
    setObj(lv_ddlist_create(parentObj(), nullptr));
    // Measured hidden: a parent that fits its content must not grow for a long option, not even for a moment.
    lv_obj_set_hidden(obj(), true);
    lv_ddlist_set_options(obj(), joinLines(options).c_str());
    if (getWidth() > maxWidth) {
        // A fixed width of 0 would let the widest option decide again.
        lv_ddlist_set_fix_width(obj(), std::max(maxWidth, 1));
    }
    lv_obj_set_hidden(obj(), false);
}

int DropDownList::getSelectedIndex() const {
    return lv_ddlist_get_selected(obj());
}

} // namespace orvix

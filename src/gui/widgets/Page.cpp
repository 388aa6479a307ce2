#include "gui/widgets/Page.h"

#include "lvgl/lvgl.h"

namespace orvix {

Page::Page(std::shared_ptr<Widget> parent, lv_obj_t* page) : Widget(std::move(parent)) {
    setManagedObj(page);
}

void Page::setShowScrollbar(bool show) {
    lv_page_set_sb_mode(obj(), show ? LV_SB_MODE_AUTO : LV_SB_MODE_OFF);
}

int Page::getContentWidth() const {
    return lv_obj_get_width(lv_page_get_scrl(obj()));
}

} // namespace orvix

#include "gui/widgets/TabGroup.h"

#include "lvgl/lvgl.h"

#include <algorithm>
#include <stdexcept>

namespace orvix {

TabGroup::TabGroup(std::shared_ptr<Widget> parent) : Widget(std::move(parent)) {
    setObj(lv_tabview_create(parentObj(), nullptr));
}

std::shared_ptr<Page> TabGroup::addTab(std::shared_ptr<Widget> owner, const std::string& title) {
    return std::make_shared<Page>(std::move(owner), lv_tabview_add_tab(obj(), title.c_str()));
}

size_t TabGroup::getTabIndex(const std::shared_ptr<Widget>& page) const {
    const uint16_t count = lv_tabview_get_tab_count(obj());
    for (uint16_t index = 0; index < count; index++) {
        if (page && lv_tabview_get_tab(obj(), index) == page->obj()) {
            return index;
        }
    }
    throw std::runtime_error("Tab not part of tab group");
}

void TabGroup::showTab(const std::shared_ptr<Widget>& page) {
    setActiveTab(getTabIndex(page));
}

void TabGroup::setActiveTab(size_t index) {
    lv_tabview_set_tab_act(obj(), std::min<size_t>(index, UINT16_MAX), LV_ANIM_ON);
}

size_t TabGroup::getActiveTab() const {
    return lv_tabview_get_tab_act(obj());
}

void TabGroup::removeTab(size_t index) {
    const size_t count = lv_tabview_get_tab_count(obj());
    if (index >= count) {
        return;
    }
    if (count == 1) {
        throw std::runtime_error("Cannot remove last tab");
    }
    lv_tabview_remove_tab(obj(), index);
    lv_tabview_set_btns_hidden(obj(), false);
    setActiveTab(count - 2);
}

} // namespace orvix

// A row of tab buttons above one page per tab.
#pragma once

#include "gui/widgets/Page.h"

#include <string>

namespace orvix {

class TabGroup : public Widget {
public:
    explicit TabGroup(std::shared_ptr<Widget> parent);

    // The owner is the group itself, which the page then keeps alive.
    std::shared_ptr<Page> addTab(std::shared_ptr<Widget> owner, const std::string& title);

    // Both throw when the widget is not one of this group's pages.
    size_t getTabIndex(const std::shared_ptr<Widget>& page) const;
    void showTab(const std::shared_ptr<Widget>& page);

    void setActiveTab(size_t index);
    size_t getActiveTab() const;

    // Activates the last tab afterwards. The widgets on the removed page must have been released.
    // Throws when only one tab is left; an index without a tab changes nothing.
    void removeTab(size_t index);
};

} // namespace orvix

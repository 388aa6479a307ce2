// The scrollable page of a tab, made by TabGroup::addTab and deleted with its tab.
#pragma once

#include "gui/widgets/Widget.h"

namespace orvix {

class Page : public Widget {
public:
    Page(std::shared_ptr<Widget> parent, lv_obj_t* page);

    void setShowScrollbar(bool show);
    int getContentWidth() const;
};

} // namespace orvix

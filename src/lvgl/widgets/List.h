// The list behind lv_list.h.
#pragma once

#include "lvgl/core/Animation.h"
#include "lvgl/widgets/Button.h"
#include "lvgl/widgets/Page.h"
#include "lvgl/widgets/lv_list.h"

#include <string_view>

namespace lvgl {

class List : public Page {
public:
    explicit List(const lv_style_t* style);

    const char* typeName() const override { return "lv_list"; }

    Button* addEntry(std::string_view symbol, std::string_view text);
    void setScrollTime(uint32_t milliseconds) { scrollTime = milliseconds; }
    void revealNext();
    void revealPrevious();

    // Scrolls no further than it takes to show the entry whole.
    void reveal(const Object& entry);

protected:
    Size arrangeContent(Object* changed) override;
    bool placesContent() const override { return true; }

private:
    Animation scrolling;
    uint32_t scrollTime = Animation::durationFor(LV_ANIM_ON);
};

} // namespace lvgl

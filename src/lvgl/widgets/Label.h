// The label behind lv_label.h.
#pragma once

#include "lvgl/core/Object.h"
#include "lvgl/draw/Text.h"
#include "lvgl/widgets/lv_label.h"

namespace lvgl {

class Label : public Object {
public:
    explicit Label(lv_label_long_mode_t mode = LV_LABEL_LONG_EXPAND, TextAlign align = TextAlign::LEFT);

    const char* typeName() const override { return "lv_label"; }

    void setText(std::string_view newText);
    const std::string& text() const { return source; }
    void setLongMode(lv_label_long_mode_t newMode);
    void setRecolor(bool enabled);

    // Computed on demand: most rows of a long list are never drawn.
    const TextLayout& layout() const;

protected:
    void onResized() override;
    void onStyleChanged() override { refresh(); }
    void draw(const Canvas& canvas, const Rect& area) const override;
    bool isOpaque() const override { return false; }

private:
    Size limit() const;
    void refresh();
    void fitToText();

    std::string source;
    lv_label_long_mode_t mode;
    TextAlign align;
    bool recolor = false;
    mutable std::unique_ptr<TextLayout> cachedLayout; // apart, as most labels in a long list are never drawn
    mutable Size cachedLimit;
};

} // namespace lvgl

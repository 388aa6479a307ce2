// The image behind lv_img.h.
#pragma once

#include "lvgl/core/Object.h"
#include "lvgl/misc/TextLayout.h"
#include "lvgl/widgets/lv_img.h"

namespace lvgl {

// Holds a picture or a symbol, never both, as each setter clears the other.
class Image : public Object {
public:
    explicit Image(std::string_view symbol = {});

    const char* typeName() const override { return "lv_img"; }

    void setPicture(const lv_img_dsc_t* descriptor);
    const lv_img_dsc_t* picture() const { return source; }
    void setSymbol(std::string_view newSymbol);
    const std::string& symbol() const { return symbolText; }

protected:
    void onStyleChanged() override;
    void draw(const Canvas& canvas, const Rect& area) const override;
    // Both pictures with an alpha channel and symbols let the background show through.
    bool isOpaque() const override { return false; }

private:
    TextLayout symbolLayout() const;

    const lv_img_dsc_t* source = nullptr; // only compared, as it may be gone
    // Points into the descriptor's data without owning it. Null means that there is no drawable
    // picture, and draw() then falls back to the symbol.
    const lv_color_t* pixels = nullptr;
    Size pictureSize;
    std::string symbolText;
};

} // namespace lvgl

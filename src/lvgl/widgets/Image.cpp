/*
 * Shows either a picture made of pixels or a symbol drawn as text, and sizes itself to whichever
 * is set. Setting one clears the other, and drawing picks the picture when there are pixels.
 * Pixels are not copied, so the picture's data must stay in place while it is shown. When a
 * program changes a picture in place, the last function walks all objects of the default display
 * and sets it again wherever it is used.
 */
#include "lvgl/widgets/Image.h"

#include "lvgl/core/Display.h"
#include "lvgl/core/Widget.h"
#include "lvgl/draw/Picture.h"
#include "lvgl/draw/Text.h"

namespace lvgl {

namespace {

bool isDrawable(const lv_img_dsc_t& descriptor) {
    // Widened to 64 bits before multiplying, so that large sizes cannot overflow and pass the
    // check below.
    const uint64_t pixelCount = uint64_t{descriptor.header.w} * descriptor.header.h;
    // An empty picture is taken as nothing to draw and, unlike a broken one, logs no warning.
    if (pixelCount == 0) {
        return false;
    }
    // Dividing the byte count rounds down, so a partly stored last pixel does not count.
    const bool valid = descriptor.header.cf == LV_IMG_CF_TRUE_COLOR_ALPHA && descriptor.data &&
                       pixelCount <= descriptor.data_size / sizeof(lv_color_t);
    if (!valid) {
        LV_LOG_WARN("An image has an unknown format or too little data");
    }
    return valid;
}

void rereadPicture(Object& object, const lv_img_dsc_t* descriptor) {
    // Pictures are matched by the address of their descriptor, not by content. Setting the same
    // one again reads its size and data afresh.
    if (auto* image = dynamic_cast<Image*>(&object); image && image->picture() == descriptor) {
        image->setPicture(descriptor);
    }
    for (Object* child : object.children()) {
        rereadPicture(*child, descriptor);
    }
}

} // namespace

Image::Image(std::string_view symbol) {
    setClickable(false);
    setSymbol(symbol);
}

void Image::setPicture(const lv_img_dsc_t* descriptor) {
    // Kept even if the picture cannot be drawn, so that a later reread can still find this image
    // once the descriptor has been filled in.
    source = descriptor;
    symbolText.clear();
    pixels = nullptr;
    pictureSize = {};
    if (descriptor && isDrawable(*descriptor)) {
        pixels = reinterpret_cast<const lv_color_t*>(descriptor->data);
        pictureSize = {static_cast<int>(descriptor->header.w), static_cast<int>(descriptor->header.h)};
    }
    // A new picture of the same size leaves the bounds unchanged, so the repaint is asked for
    // separately.
    invalidate();
    resize(pictureSize);
}

void Image::setSymbol(std::string_view newSymbol) {
    source = nullptr;
    pixels = nullptr;
    symbolText = newSymbol;
    invalidate();
    resize(symbolText.empty() ? Size{} : symbolLayout().size());
}

// Only a symbol depends on the font in the style; a picture keeps its own size.
void Image::onStyleChanged() {
    if (!symbolText.empty()) {
        resize(symbolLayout().size());
    }
}

TextLayout Image::symbolLayout() const {
    lv_style_t::Text lettering = style().text;
    // Symbols take the image colour instead of the text colour, so one style setting tints both
    // kinds of image.
    lettering.color = style().image.color;
    return {symbolText, lettering};
}

void Image::draw(const Canvas& canvas, const Rect& area) const {
    if (pixels) {
        drawPicture(canvas, Rect::at(area.origin(), pictureSize), pixels, style().image);
    } else {
        drawText(canvas, area, symbolLayout(), TextAlign::LEFT, style().image.opa);
    }
}

} // namespace lvgl

using namespace lvgl;

lv_obj_t* lv_img_create(lv_obj_t* parent, const lv_obj_t* copy) {
    return create<Image>(parent, copy);
}

void lv_img_set_src(lv_obj_t* img, const lv_img_dsc_t* picture) {
    if (auto* image = as<Image>(img)) {
        image->setPicture(picture);
    }
}

void lv_img_set_src(lv_obj_t* img, const char* symbol) {
    if (auto* image = as<Image>(img)) {
        image->setSymbol(orEmpty(symbol));
    }
}

const char* lv_img_get_symbol(const lv_obj_t* img) {
    const auto* image = as<Image>(img);
    return image ? image->symbol().c_str() : "";
}

void lv_img_cache_invalidate_src(const lv_img_dsc_t* picture) {
    if (Display* display = lv_disp_get_default(); display && picture) {
        for (Object* root : display->roots()) {
            rereadPicture(*root, picture);
        }
    }
}

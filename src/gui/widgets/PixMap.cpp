#include "gui/widgets/PixMap.h"

#include "libimg/Image.h"
#include "lvgl/lvgl.h"

namespace orvix {

PixMap::PixMap(std::shared_ptr<Widget> parent)
    : Widget(std::move(parent)), imageDescriptor(std::make_unique<lv_img_dsc_t>()) {
    setObj(lv_img_create(parentObj(), nullptr));
}

PixMap::~PixMap() {
    deleteObj();
}

void PixMap::draw(const img::Image& image) {
    *imageDescriptor = toLVImage(image.getPixels(), image.getWidth(), image.getHeight());
    lv_img_cache_invalidate_src(imageDescriptor.get());
    lv_img_set_src(obj(), imageDescriptor.get());
}

} // namespace orvix

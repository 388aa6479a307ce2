// Shows an image in place, without copying it: the canvas of every map, chart and document view.
#pragma once

#include "gui/widgets/Widget.h"

namespace img {
class Image;
}

namespace orvix {

class PixMap : public Widget {
public:
    explicit PixMap(std::shared_ptr<Widget> parent);
    ~PixMap() override;

    // The image must stay alive while it is shown. After changing its pixels call invalidate,
    // after changing its size draw it again.
    void draw(const img::Image& image);

private:
    std::unique_ptr<lv_img_dsc_t> imageDescriptor;
};

} // namespace orvix

// The display's active screen, on which every container is placed.
#pragma once

#include "gui/widgets/Widget.h"

namespace orvix {

class Screen : public Widget {
public:
    Screen();
    ~Screen() override;

    // Called when the screen has its new size.
    void setOnResize(std::function<void()> callback);

private:
    struct ResizeAdaptor;

    std::unique_ptr<ResizeAdaptor> resizeAdaptor;
};

} // namespace orvix

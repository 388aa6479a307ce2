// A button showing a text, a picture above a text, or a symbol.
#pragma once

#include "gui/widgets/Widget.h"

#include <string>

namespace img {
class Image;
}

namespace orvix {

class Button : public Widget {
public:
    using Callback = std::function<void(const Button&)>;

    Button(std::shared_ptr<Widget> parent, const std::string& text);

    // A negative width fits the button to its picture and text.
    Button(std::shared_ptr<Widget> parent, img::Image&& image, const std::string& text, int width);

    Button(std::shared_ptr<Widget> parent, Symbol symbol);

    // Adopts a button that belongs to another object, such as a window's title bar.
    Button(std::shared_ptr<Widget> parent, lv_obj_t* button);

    ~Button() override;

    void setCallback(Callback newCallback);

    // Per axis: fit the content, or keep the size that was set.
    void setFit(bool horizontal, bool vertical);

    // Shows that the button's mode is active.
    void setToggleState(bool on);

private:
    struct Look;

    std::unique_ptr<Look> look;
    Callback callback;
};

} // namespace orvix

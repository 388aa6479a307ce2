// A knob that the user drags along a range of whole numbers.
#pragma once

#include "gui/widgets/Widget.h"

namespace orvix {

class Slider : public Widget {
public:
    using Callback = std::function<void(int value)>;

    Slider(std::shared_ptr<Widget> parent, int min, int max);

    // Called for the user's changes only.
    void setCallback(Callback newCallback);

    void setValue(int value);

private:
    Callback callback;
};

} // namespace orvix

// A box with a caption that a click checks and unchecks.
#pragma once

#include "gui/widgets/Widget.h"

#include <string>

namespace orvix {

class Checkbox : public Widget {
public:
    using Callback = std::function<void(bool checked)>;

    Checkbox(std::shared_ptr<Widget> parent, const std::string& text);

    // Called for the user's changes only.
    void setCallback(Callback newCallback);

    void setChecked(bool checked);
    bool isChecked() const;

private:
    Callback callback;
};

} // namespace orvix

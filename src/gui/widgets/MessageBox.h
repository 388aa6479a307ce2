// A text above a row of buttons, half as wide as its parent. It stays until it is destroyed.
#pragma once

#include "gui/widgets/Widget.h"

#include <string>
#include <vector>

namespace orvix {

class MessageBox : public Widget {
public:
    MessageBox(std::shared_ptr<Widget> parent, const std::string& text);

    void addButton(const std::string& label, std::function<void()> callback);

private:
    void onButton();

    std::vector<std::string> buttonLabels;
    std::vector<std::function<void()>> buttonCallbacks;
};

} // namespace orvix

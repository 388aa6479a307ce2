// A text above a row of buttons, half as wide as its parent. It stays until it is destroyed.
#pragma once

#include "gui/widgets/Widget.h"

#include <deque>
#include <string>
#include <vector>

namespace orvix {

class MessageBox : public Widget {
public:
    MessageBox(std::shared_ptr<Widget> parent, const std::string& text);
    ~MessageBox() override;

    void addButton(const std::string& label, std::function<void()> callback);

private:
    void onButton();

    // The object reads the map, which points into the labels; a deque never moves them.
    std::deque<std::string> buttonLabels;
    std::vector<const char*> buttonMap;
    std::vector<std::function<void()>> buttonCallbacks;
};

} // namespace orvix

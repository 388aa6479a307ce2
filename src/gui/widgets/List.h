// A scrollable column of entries, each a text with an optional symbol and an id of the caller's.
#pragma once

#include "gui/widgets/Widget.h"

#include <string>

namespace orvix {

class List : public Widget {
public:
    using Callback = std::function<void(int id)>;

    explicit List(std::shared_ptr<Widget> parent);

    void setCallback(Callback newCallback);
    void add(const std::string& text, int id);
    void add(const std::string& text, Symbol icon, int id);
    void clear();

    // Bring the previous or the next entry into view.
    void scrollUp();
    void scrollDown();

private:
    Callback callback;
};

} // namespace orvix

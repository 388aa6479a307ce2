// An editable text, typed into through a Keyboard.
#pragma once

#include "gui/widgets/Widget.h"

#include <string>

namespace orvix {

class TextArea : public Widget {
public:
    TextArea(std::shared_ptr<Widget> parent, const std::string& text);

    void setText(const std::string& text);
    std::string getText() const;
    void setMultiLine(bool multiLine);
};

} // namespace orvix

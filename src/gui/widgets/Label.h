// A text of one or more lines.
#pragma once

#include "gui/widgets/Widget.h"
#include "platform/Logger.h"

#include <string>

namespace orvix {

class Label : public Widget {
public:
    Label(std::shared_ptr<Widget> parent, const std::string& text);

    // Neither redraws an unchanged text.
    void setText(const std::string& text);
    void setTextFormatted(const char* format, ...) ORVIX_PRINTF(2, 3);

    // Text wider than the label is broken into lines, or else cut and ended with dots.
    void setLongMode(bool wrap);

    // Obeys "#RRGGBB coloured text#" in the text.
    void setAllowColors(bool allow);
};

} // namespace orvix

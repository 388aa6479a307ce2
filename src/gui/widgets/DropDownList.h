// A choice of one option from a list that opens on a click.
#pragma once

#include "gui/widgets/Widget.h"

#include <limits>
#include <string>
#include <vector>

namespace orvix {

class DropDownList : public Widget {
public:
    // At most maxWidth wide: options that are wider are cut with "...".
    DropDownList(std::shared_ptr<Widget> parent, const std::vector<std::string>& options,
                 int maxWidth = std::numeric_limits<int>::max());

    int getSelectedIndex() const;
};

} // namespace orvix

// A choice of one option from a list that opens on a click.
#pragma once

#include "gui/widgets/Widget.h"

#include <string>
#include <vector>

namespace orvix {

class DropDownList : public Widget {
public:
    DropDownList(std::shared_ptr<Widget> parent, const std::vector<std::string>& options);

    int getSelectedIndex() const;
};

} // namespace orvix

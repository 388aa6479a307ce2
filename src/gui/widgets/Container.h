// A plain rectangle that groups widgets and can size itself to them or lay them out.
#pragma once

#include "gui/widgets/Widget.h"

namespace orvix {

class Container : public Widget {
public:
    enum class Fit { NONE, TIGHT, FLOOD, FILL };

    explicit Container(std::shared_ptr<Widget> parent);

    // A pop-up that floats above every screen.
    Container();

    void setFit(Fit horizontal, Fit vertical);

    // Places the children left to right in wrapping rows.
    void setLayoutGrid();
};

} // namespace orvix

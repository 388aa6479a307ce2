// The page with the program's version, licence notice and credits.
#pragma once

#include "gui/widgets/Label.h"
#include "orvix/App.h"

namespace orvix {

class About : public App {
public:
    explicit About(AppFunctions* api);

private:
    std::shared_ptr<Window> window;
    std::shared_ptr<Label> label;
};

} // namespace orvix

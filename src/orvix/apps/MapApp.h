// The launcher's entry for the moving map. So far it is only the app's window.
#pragma once

#include "orvix/App.h"

namespace orvix {

class MapApp : public App {
public:
    explicit MapApp(AppFunctions* api);

private:
    std::shared_ptr<Window> window;
};

} // namespace orvix

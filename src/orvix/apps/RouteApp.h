// The launcher's entry for the route finder. So far it is only the app's window.
#pragma once

#include "orvix/App.h"

namespace orvix {

class RouteApp : public App {
public:
    explicit RouteApp(AppFunctions* api);

private:
    std::shared_ptr<Window> window;
};

} // namespace orvix

// The launcher's entry for airport information. So far it is only the app's window.
#pragma once

#include "orvix/App.h"

namespace orvix {

class AirportApp : public App {
public:
    explicit AirportApp(AppFunctions* api);

private:
    std::shared_ptr<Window> window;
};

} // namespace orvix

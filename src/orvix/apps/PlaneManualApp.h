// The launcher's entry for the aircraft's manuals. So far it is only the app's window.
#pragma once

#include "orvix/App.h"

namespace orvix {

class PlaneManualApp : public App {
public:
    explicit PlaneManualApp(AppFunctions* api);

private:
    std::shared_ptr<Window> window;
};

} // namespace orvix

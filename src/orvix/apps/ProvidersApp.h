// The launcher's entry for the accounts of the online chart services. So far it is only the app's window.
#pragma once

#include "orvix/App.h"

namespace orvix {

class ProvidersApp : public App {
public:
    explicit ProvidersApp(AppFunctions* api);

private:
    std::shared_ptr<Window> window;
};

} // namespace orvix

#include "orvix/apps/ProvidersApp.h"

namespace orvix {

ProvidersApp::ProvidersApp(AppFunctions* api) : App(api), window(createMainWindow("Providers")) {}

} // namespace orvix

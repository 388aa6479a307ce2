#include "orvix/apps/RouteApp.h"

namespace orvix {

RouteApp::RouteApp(AppFunctions* api) : App(api), window(createMainWindow("Route")) {}

} // namespace orvix

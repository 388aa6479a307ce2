#include "orvix/apps/MapApp.h"

namespace orvix {

MapApp::MapApp(AppFunctions* api) : App(api), window(createMainWindow("Maps")) {}

} // namespace orvix

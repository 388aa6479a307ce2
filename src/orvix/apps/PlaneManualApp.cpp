#include "orvix/apps/PlaneManualApp.h"

namespace orvix {

PlaneManualApp::PlaneManualApp(AppFunctions* api) : App(api), window(createMainWindow("Aircraft")) {}

} // namespace orvix

#include "orvix/apps/AirportApp.h"

namespace orvix {

AirportApp::AirportApp(AppFunctions* api) : App(api), window(createMainWindow("Airports")) {}

} // namespace orvix

#include "orvix/apps/NotesApp.h"

namespace orvix {

NotesApp::NotesApp(AppFunctions* api) : App(api), window(createMainWindow("Notes")) {}

} // namespace orvix

// The launcher's entry for the notes pad. So far it is only the app's window.
#pragma once

#include "orvix/App.h"

namespace orvix {

class NotesApp : public App {
public:
    explicit NotesApp(AppFunctions* api);

private:
    std::shared_ptr<Window> window;
};

} // namespace orvix

// The launcher's "Aircraft" app: finds the manuals folder of the aircraft flown and shows, in its own
// place, a list of its documents or the document chosen there.
#pragma once

#include "gui/widgets/MessageBox.h"
#include "orvix/App.h"
#include "platform/Platform.h"

#include <string>
#include <vector>

namespace orvix {

class PlaneManualApp : public App {
public:
    explicit PlaneManualApp(AppFunctions* api);

    // Searches again when the aircraft has changed since the last search.
    void show() override;
    void onMouseWheel(int direction, int x, int y) override;

private:
    void showAircraftFolder();
    void showFileSelect();
    void onSelect(const std::vector<platform::DirEntry>& entries, size_t index);
    void onSelectionClosed();

    std::string aircraftPath;
    std::shared_ptr<MessageBox> messageBox;
    std::string folder;
    std::shared_ptr<App> childApp; // a FileSelect or a PDFViewer; none while the hint is shown
};

} // namespace orvix

#include "orvix/apps/PlaneManualApp.h"

#include "orvix/apps/FileSelect.h"
#include "orvix/apps/PDFViewer.h"
#include "platform/Logger.h"

namespace orvix {

PlaneManualApp::PlaneManualApp(AppFunctions* api) : App(api) {
    showAircraftFolder();
}

void PlaneManualApp::show() {
    if (api()->getAirplanePath() != aircraftPath) {
        messageBox.reset();
        childApp.reset();
        showAircraftFolder();
    }
    if (childApp) {
        childApp->show();
    } else {
        App::show();
    }
}

void PlaneManualApp::onMouseWheel(int direction, int x, int y) {
    if (childApp) {
        childApp->onMouseWheel(direction, x, y);
    }
}

void PlaneManualApp::showAircraftFolder() {
    aircraftPath = api()->getAirplanePath();
    // With an empty aircraft path these are relative to the working directory.
    for (const char* name : {"manual/", "manuals/", "documentation/"}) {
        if (platform::fileExists(aircraftPath + name)) {
            folder = aircraftPath + name;
            showFileSelect();
            return;
        }
    }

    folder = platform::fileExists(aircraftPath) ? aircraftPath : api()->getDataPath();
    if (messageBox) {
        showFileSelect();
        return;
    }
    messageBox = std::make_shared<MessageBox>(
        getUIContainer(), "Put your aircraft's manuals into the 'manuals' folder inside your aircraft folder.");
    messageBox->addButton("Ok", [this] {
        api()->executeLater([this] {
            showFileSelect();
            childApp->show();
            messageBox.reset();
        });
    });
    messageBox->centerInParent();
}

void PlaneManualApp::showFileSelect() {
    auto fileSelect = std::make_shared<FileSelect>(api());
    fileSelect->setOnExit([this] { exit(); });
    fileSelect->setSelectCallback(
        [this](const std::vector<platform::DirEntry>& entries, size_t index) { onSelect(entries, index); });
    fileSelect->setFilterRegex("\\.(pdf|png|jpg|jpeg|bmp)$");
    try {
        fileSelect->showDirectory(folder);
    } catch (const std::exception& e) {
        // A manuals "folder" that is a file, or one without access: the list stays empty and can
        // be closed. Throwing would take the launcher and every other app down.
        logger::warn("Couldn't open folder: %s", e.what());
    }
    childApp = std::move(fileSelect);
}

void PlaneManualApp::onSelect(const std::vector<platform::DirEntry>& entries, size_t index) {
    folder = std::static_pointer_cast<FileSelect>(childApp)->getCurrentPath();

    auto viewer = std::make_shared<PDFViewer>(api());
    viewer->showDirectory(folder, entries, index);
    viewer->setOnExit([this] { api()->executeLater([this] { onSelectionClosed(); }); });

    // Releases the file select, which is calling this and touches nothing of its own afterwards.
    childApp = viewer;
    viewer->show();
}

void PlaneManualApp::onSelectionClosed() {
    showFileSelect();
    childApp->show();
}

} // namespace orvix

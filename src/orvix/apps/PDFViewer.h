// One document of a list of files at a time, in a window with buttons for the next and previous
// file, zoom, page and rotation; a drag moves the view.
#pragma once

#include "gui/Timer.h"
#include "gui/widgets/PixMap.h"
#include "orvix/App.h"
#include "orvix/apps/DocumentView.h"
#include "platform/Platform.h"

#include <string>
#include <vector>

namespace orvix {

class PDFViewer : public App {
public:
    explicit PDFViewer(AppFunctions* api);

    // Takes the files of the listing, folders left out, and loads the one at the chosen index.
    // The entries are copied. Throws when the document cannot be opened.
    void showDirectory(const std::string& folder, const std::vector<platform::DirEntry>& entries, size_t chosen);
    void showFile(const std::string& path);

    void onMouseWheel(int direction, int x, int y) override;

private:
    // Throws when the file cannot be opened, which leaves the viewer without a document.
    void loadCurrentFile();
    void setTitle();
    void setupCallbacks();

    void onNextFile();
    void onPrevFile();
    void onNextPage();
    void onPrevPage();
    void onPlus();
    void onMinus();
    void onRotate();
    void onPan(int x, int y, bool pressed, bool released);
    bool onTimer();

    std::shared_ptr<maps::OverlayConfig> overlayConfig;
    std::shared_ptr<Window> window;
    Timer timer;
    std::vector<std::string> files;
    size_t fileIndex = 0;
    std::shared_ptr<img::Image> image;
    std::unique_ptr<PixMap> pixMap;
    std::unique_ptr<DocumentView> view; // none while no document is loaded
};

} // namespace orvix

// A browser over the "charts" folder, and one tab per opened PDF or image.
#pragma once

#include "gui/DirectoryBrowser.h"
#include "gui/Timer.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/PixMap.h"
#include "gui/widgets/TabGroup.h"
#include "orvix/App.h"
#include "orvix/apps/DocumentView.h"

#include <system_error>
#include <vector>

namespace orvix {

class ChartsApp : public App {
public:
    explicit ChartsApp(AppFunctions* api);

    void onMouseWheel(int direction, int x, int y) override;

private:
    struct PdfPage {
        std::string path;
        std::shared_ptr<Page> page;
        std::shared_ptr<Window> window;
        std::shared_ptr<img::Image> image;
        std::shared_ptr<PixMap> pixMap;
        // Empty when the file could not be opened.
        std::shared_ptr<DocumentView> view;
    };

    void resetLayout();
    void createBrowseTab();
    void onSelect(int id);
    void reportFolderError(const std::system_error& error);

    void createPdfTab(const std::string& path);
    void setupCallbacks(const PdfPage& pdf);
    void loadFile(PdfPage& pdf);
    static void setTitle(const PdfPage& pdf);
    void removeTab(const std::shared_ptr<Page>& page);

    // Null on the "Files" tab and on the tab of a file that could not be opened.
    PdfPage* getActivePdfPage();

    void onPlus();
    void onMinus();
    void onNextPage();
    void onPrevPage();
    void onRotate();
    void onPan(int x, int y, bool pressed, bool released);
    bool onTimer();

    Timer timer;
    std::shared_ptr<TabGroup> tabs;
    std::shared_ptr<Page> browsePage;
    std::shared_ptr<Window> browseWindow;
    std::shared_ptr<List> list;
    std::shared_ptr<MessageBox> errorBox;
    DirectoryBrowser browser;
    std::shared_ptr<maps::OverlayConfig> overlayConfig;
    std::vector<PdfPage> pages; // record i is tab i + 1
};

} // namespace orvix

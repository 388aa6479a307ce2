/*
 * Lists a chart folder in a first tab and opens a picked file in a tab of its own. A click in the
 * list goes through onSelect to createPdfTab, which builds the widgets, tries to load the file and
 * appends a record to pages. Buttons, drags, the wheel and the timer keep no record of their own;
 * they ask getActivePdfPage for the one behind the active tab when they run. That lookup needs
 * pages and the tab group to stay in step, with the browse tab at 0.
 */
#include "orvix/apps/ChartsApp.h"

#include "orvix/apps/TabRecords.h"
#include "platform/Logger.h"

#include <algorithm>

namespace orvix {
namespace {

using Symbol = Widget::Symbol;

constexpr int REFRESH_PERIOD_MS = 200;
constexpr size_t BROWSE_TAB = 0;

// Works in bytes, not characters. "approach_chart.pdf" has 18 bytes, so cut starts at 9 and the
// title becomes "approach_...", 12 bytes long.
std::string tabTitle(const std::string& path) {
    constexpr size_t MAX_BYTES = 12;
    const std::string ellipsis = "...";

    // Without a separator find_last_of returns npos, and npos + 1 wraps to 0, so the whole path is
    // the name.
    const std::string name = path.substr(path.find_last_of("/\\") + 1);
    if (name.size() <= MAX_BYTES) {
        return name;
    }
    size_t cut = MAX_BYTES - ellipsis.size();
    // name[cut] is the first byte dropped. If it continues a character, cut moves back to that
    // character's lead byte and the character is dropped whole.
    while (cut > 0 && (name[cut] & 0xC0) == 0x80) { // not inside a UTF-8 sequence
        --cut;
    }
    return name.substr(0, cut) + ellipsis;
}

std::shared_ptr<Window> createTabWindow(const std::shared_ptr<Page>& page, const std::string& title) {
    auto window = std::make_shared<Window>(page, title);
    window->setDimensions(page->getContentWidth(), page->getHeight());
    return window;
}

} // namespace

ChartsApp::ChartsApp(AppFunctions* api)
    : App(api), timer([this] { return onTimer(); }, REFRESH_PERIOD_MS),
      overlayConfig(std::make_shared<maps::OverlayConfig>()) {
    // Has to come before the browser is refreshed, because it creates the list that the entries
    // are put into.
    resetLayout();
    browser.setFilterRegex("\\.(pdf|png|jpg|jpeg|bmp)$");
    browser.setDirectory(api->getDataPath() + "charts/");
    try {
        browser.refresh(*list);
    } catch (const std::system_error& error) {
        // Throwing would take the launcher and every other app down; offer the way up instead.
        browser.showCurrentEntries(*list);
        reportFolderError(error);
    }
}

void ChartsApp::resetLayout() {
    tabs = std::make_shared<TabGroup>(getUIContainer());
    tabs->centerInParent();
    createBrowseTab();
}

void ChartsApp::createBrowseTab() {
    browsePage = tabs->addTab(tabs, "Files");
    browseWindow = createTabWindow(browsePage, "Files");
    browseWindow->centerInParent();
    browseWindow->setOnClose([this] { exit(); });
    browseWindow->addSymbol(Symbol::DOWN, [this] { list->scrollDown(); });
    browseWindow->addSymbol(Symbol::UP, [this] { list->scrollUp(); });

    list = std::make_shared<List>(browseWindow);
    list->setDimensions(browseWindow->getContentWidth(), browseWindow->getContentHeight());
    // Posted, as opening a folder deletes the row that was clicked.
    list->setCallback([this](int id) { api()->executeLater([this, id] { onSelect(id); }); });
}

void ChartsApp::onSelect(int id) {
    // Takes away the message of an earlier failure, so a box on screen belongs to the latest
    // click.
    errorBox.reset();
    try {
        if (const auto file = browser.select(*list, id)) {
            createPdfTab(*file);
        }
    } catch (const std::system_error& error) {
        reportFolderError(error);
    }
}

void ChartsApp::reportFolderError(const std::system_error& error) {
    logger::warn("Couldn't open folder: %s", error.what());
    errorBox = std::make_shared<MessageBox>(getUIContainer(), "Couldn't open folder: " + error.code().message());
    // Posted because resetting errorBox destroys the box whose button is still being handled.
    errorBox->addButton("Ok", [this] { api()->executeLater([this] { errorBox.reset(); }); });
    errorBox->centerInParent();
}

void ChartsApp::createPdfTab(const std::string& path) {
    // Compares the full path, so files of the same name in different folders get separate tabs,
    // while a second click on an open file just shows its tab.
    const auto open = std::find_if(pages.begin(), pages.end(), [&](const PdfPage& pdf) { return pdf.path == path; });
    if (open != pages.end()) {
        tabs->showTab(open->page);
        return;
    }

    const std::string title = tabTitle(path);
    PdfPage pdf;
    pdf.path = path;
    pdf.page = tabs->addTab(tabs, title);
    pdf.window = createTabWindow(pdf.page, title);
    pdf.window->alignInTopLeft();
    // The tablet's window can be shrunk until no room is left for the picture.
    pdf.image = std::make_shared<img::Image>(std::max(1, pdf.window->getContentWidth()),
                                             std::max(1, pdf.window->getContentHeight()), 0);
    pdf.pixMap = std::make_shared<PixMap>(pdf.window);
    pdf.pixMap->draw(*pdf.image);
    setupCallbacks(pdf);

    // When the view's constructor throws, pdf.view stays null. The tab is still added, so it can
    // be closed like the others, and getActivePdfPage keeps the handlers off it.
    try {
        loadFile(pdf);
    } catch (const std::exception& e) {
        logger::warn("Couldn't load file: %s", e.what());
    }
    // The record goes in before its tab is shown: with tab 3 active, getActivePdfPage reads
    // pages.at(2), which throws if the record is missing.
    pages.push_back(pdf);
    tabs->showTab(pdf.page);
}

// The handlers capture this and not the record, since pages may move its records when it grows or
// shrinks.
void ChartsApp::setupCallbacks(const PdfPage& pdf) {
    pdf.pixMap->setClickable(true);
    pdf.pixMap->setClickHandler([this](int x, int y, bool pressed, bool released) { onPan(x, y, pressed, released); });

    // The weak pointer keeps the handler from owning the page. The removal is posted, as it takes
    // away the window whose handler is running.
    pdf.window->setOnClose([this, page = std::weak_ptr<Page>(pdf.page)] {
        api()->executeLater([this, page] { removeTab(page.lock()); });
    });
    pdf.window->addSymbol(Symbol::MINUS, [this] { onMinus(); });
    pdf.window->addSymbol(Symbol::PLUS, [this] { onPlus(); });
    pdf.window->addSymbol(Symbol::RIGHT, [this] { onNextPage(); });
    pdf.window->addSymbol(Symbol::LEFT, [this] { onPrevPage(); });
    pdf.window->addSymbol(Symbol::LOOP, [this] { onRotate(); });
}

void ChartsApp::loadFile(PdfPage& pdf) {
    // Holding the record here would keep the view and its loader thread alive after the tab is closed.
    pdf.view = std::make_shared<DocumentView>(*api(), pdf.path, pdf.image, overlayConfig,
                                              [pixMap = pdf.pixMap] { pixMap->invalidate(); });
    setTitle(pdf);
}

void ChartsApp::setTitle(const PdfPage& pdf) {
    pdf.window->setCaption(pdf.view->getPageCaption());
}

void ChartsApp::removeTab(const std::shared_ptr<Page>& page) {
    if (const auto index = removeTabRecord(pages, *tabs, page)) {
        // With the browse tab at 0, the highest valid tab number equals pages.size(). If two
        // records are left, an index of 3 becomes 2.
        tabs->setActiveTab(std::min(*index, pages.size()));
    }
}

// The pointer leads into the vector, so use it at once and don't keep it across a change to pages.
ChartsApp::PdfPage* ChartsApp::getActivePdfPage() {
    const size_t tab = tabs->getActiveTab();
    // Must be tested before the subtraction below, where 0 - 1 would wrap to a huge index.
    if (tab == BROWSE_TAB) {
        return nullptr;
    }
    PdfPage& pdf = pages.at(tab - 1);
    return pdf.view ? &pdf : nullptr;
}

void ChartsApp::onMouseWheel(int direction, int, int) {
    const bool browsing = tabs->getActiveTab() == BROWSE_TAB;
    if (direction > 0) {
        browsing ? list->scrollUp() : onPlus();
    } else if (direction < 0) {
        browsing ? list->scrollDown() : onMinus();
    }
}

void ChartsApp::onPlus() {
    if (PdfPage* pdf = getActivePdfPage()) {
        pdf->view->getMap().zoomIn();
    }
}

void ChartsApp::onMinus() {
    if (PdfPage* pdf = getActivePdfPage()) {
        pdf->view->getMap().zoomOut();
    }
}

void ChartsApp::onNextPage() {
    if (PdfPage* pdf = getActivePdfPage()) {
        pdf->view->getStitcher().nextPage();
        // The caption is text made from the current page, so it has to be set again after each
        // page change.
        setTitle(*pdf);
    }
}

void ChartsApp::onPrevPage() {
    if (PdfPage* pdf = getActivePdfPage()) {
        pdf->view->getStitcher().prevPage();
        setTitle(*pdf);
    }
}

void ChartsApp::onRotate() {
    if (PdfPage* pdf = getActivePdfPage()) {
        pdf->view->getStitcher().rotateRight();
    }
}

void ChartsApp::onPan(int x, int y, bool pressed, bool released) {
    if (PdfPage* pdf = getActivePdfPage()) {
        pdf->view->onDrag(x, y, pressed, released);
    }
}

bool ChartsApp::onTimer() {
    // Documents in background tabs get no doWork call until their tab becomes active.
    if (PdfPage* pdf = getActivePdfPage()) {
        pdf->view->getMap().doWork();
    }
    return true;
}

} // namespace orvix

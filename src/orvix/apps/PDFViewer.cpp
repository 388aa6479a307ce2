/*
 * Shows one file of a list through a DocumentView, which draws into an image shared with the
 * pixmap and calls back when the pixmap has to be repainted. Buttons, wheel and drags are passed
 * on to the view's map or stitcher, and a timer gives the map its regular turn to work. Changing
 * the file replaces the whole view; the other handlers do nothing while there is none.
 */
#include "orvix/apps/PDFViewer.h"

#include "platform/Logger.h"

#include <algorithm>
#include <stdexcept>

namespace orvix {
namespace {

using Symbol = Widget::Symbol;

constexpr int REFRESH_PERIOD_MS = 200;

} // namespace

PDFViewer::PDFViewer(AppFunctions* api)
    : App(api), overlayConfig(std::make_shared<maps::OverlayConfig>()), window(createMainWindow("Document Viewer")),
      timer([this] { return onTimer(); }, REFRESH_PERIOD_MS) {
    // The tablet's window can be shrunk until no room is left for the picture.
    image = std::make_shared<img::Image>(std::max(1, window->getContentWidth()),
                                         std::max(1, window->getContentHeight()), 0);
    pixMap = std::make_unique<PixMap>(window);
    pixMap->draw(*image);
    window->hideScrollbars();
    setupCallbacks();
}

void PDFViewer::setupCallbacks() {
    pixMap->setClickable(true);
    pixMap->setClickHandler([this](int x, int y, bool pressed, bool released) { onPan(x, y, pressed, released); });

    window->addSymbol(Symbol::NEXT, [this] { onNextFile(); });
    window->addSymbol(Symbol::PREV, [this] { onPrevFile(); });
    window->addSymbol(Symbol::MINUS, [this] { onMinus(); });
    window->addSymbol(Symbol::PLUS, [this] { onPlus(); });
    window->addSymbol(Symbol::RIGHT, [this] { onNextPage(); });
    window->addSymbol(Symbol::LEFT, [this] { onPrevPage(); });
    window->addSymbol(Symbol::LOOP, [this] { onRotate(); });
}

void PDFViewer::showDirectory(const std::string& folder, const std::vector<platform::DirEntry>& entries,
                              size_t chosen) {
    files.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].isDirectory) {
            continue;
        }
        if (i == chosen) {
            fileIndex = files.size();
        }
        files.push_back(folder + entries[i].utf8Name);
    }
    loadCurrentFile();
}

void PDFViewer::showFile(const std::string& path) {
    files = {path};
    fileIndex = 0;
    loadCurrentFile();
}

void PDFViewer::loadCurrentFile() {
    // Also catches an empty list, where index 0 already equals the size.
    if (fileIndex >= files.size()) {
        throw std::runtime_error("File index out of range");
    }
    // The old document's tile loader is joined here, before the next one starts.
    view.reset();
    // If this throws, view stays empty after the reset above, and zoom, page, rotation and drag
    // handlers then do nothing.
    view = std::make_unique<DocumentView>(*api(), files[fileIndex], image, overlayConfig,
                                          [this] { pixMap->invalidate(); });
    setTitle();
}

void PDFViewer::setTitle() {
    window->setCaption(view->getPageCaption());
}

void PDFViewer::onNextFile() {
    // Wraps at the end: of three files, index 2 is followed by 0.
    fileIndex = fileIndex + 1 < files.size() ? fileIndex + 1 : 0;
    logger::info("Showing file %d of %d", static_cast<int>(fileIndex + 1), static_cast<int>(files.size()));
    loadCurrentFile();
}

void PDFViewer::onPrevFile() {
    // Wraps at the start: of three files, index 0 is preceded by 2. The test comes first because
    // the index is unsigned.
    fileIndex = fileIndex > 0 ? fileIndex - 1 : files.size() - 1;
    logger::info("Showing file %d of %d", static_cast<int>(fileIndex + 1), static_cast<int>(files.size()));
    loadCurrentFile();
}

// The wheel zooms by one step per event whatever the size of the direction, and the pointer's
// position is not used.
void PDFViewer::onMouseWheel(int direction, int, int) {
    if (direction > 0) {
        onPlus();
    } else if (direction < 0) {
        onMinus();
    }
}

void PDFViewer::onNextPage() {
    if (view) {
        view->getStitcher().nextPage();
        // The caption comes from the current page, so it has to be read again after each page
        // change.
        setTitle();
    }
}

void PDFViewer::onPrevPage() {
    if (view) {
        view->getStitcher().prevPage();
        setTitle();
    }
}

void PDFViewer::onPlus() {
    if (view) {
        view->getMap().zoomIn();
    }
}

void PDFViewer::onMinus() {
    if (view) {
        view->getMap().zoomOut();
    }
}

void PDFViewer::onRotate() {
    if (view) {
        view->getStitcher().rotateRight();
    }
}

void PDFViewer::onPan(int x, int y, bool pressed, bool released) {
    if (view) {
        view->onDrag(x, y, pressed, released);
    }
}

bool PDFViewer::onTimer() {
    if (view) {
        view->getMap().doWork();
    }
    return true;
}

} // namespace orvix

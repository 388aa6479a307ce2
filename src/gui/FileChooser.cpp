#include "gui/FileChooser.h"

namespace orvix {

void FileChooser::show(std::shared_ptr<Container> parent, const std::string& title) {
    window = std::make_shared<Window>(std::move(parent), title);
    window->setOnClose([this] {
        if (cancelCallback) {
            cancelCallback();
        }
    });

    list = std::make_shared<List>(window);
    list->setDimensions(window->getContentWidth(), window->getContentHeight());
    list->centerInParent();
    list->setCallback([this](int id) {
        // The owner may drop the chooser, and with it the list, before the job runs.
        appFunctions->executeLater([this, id, clickedList = std::weak_ptr<List>(list)] {
            if (!clickedList.expired()) {
                onListSelect(id);
            }
        });
    });

    browser.refresh(*list);
}

bool FileChooser::onMouseWheel(int direction, int x, int y) {
    if (!window || !window->isUnderPointer(x, y)) {
        return false;
    }
    direction > 0 ? list->scrollUp() : list->scrollDown();
    return true;
}

void FileChooser::onListSelect(int id) {
    const auto path = browser.select(*list, id);
    if (path && selectCallback) {
        // A copy, as the callback may destroy this chooser.
        SelectCallback{selectCallback}(*path);
    }
}

} // namespace orvix

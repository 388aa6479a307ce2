#include "orvix/apps/FileSelect.h"

namespace orvix {

FileSelect::FileSelect(AppFunctions* api) : App(api), window(createMainWindow("")) {
    window->addSymbol(Widget::Symbol::DOWN, [this] { list->scrollDown(); });
    window->addSymbol(Widget::Symbol::UP, [this] { list->scrollUp(); });

    list = std::make_shared<List>(window);
    list->setDimensions(window->getContentWidth(), window->getContentHeight());
    list->centerInParent();
    list->setCallback([this](int id) {
        // Posted, as opening a folder deletes the row that was clicked. The owner may have
        // dropped this file select, and its list with it, before the job runs.
        this->api()->executeLater([this, id, clickedList = std::weak_ptr<List>(list)] {
            if (!clickedList.expired()) {
                onSelect(id);
            }
        });
    });

    // An empty pattern matches every name.
    setFilterRegex("");
}

void FileSelect::setFilterRegex(const std::string& pattern) {
    browser.setFilterRegex(pattern);
}

void FileSelect::setSelectCallback(SelectCallback callback) {
    selectCallback = std::move(callback);
}

void FileSelect::showDirectory(const std::string& folder) {
    browser.showDirectory(*list, folder);
    setCaption();
}

std::string FileSelect::getCurrentPath() const {
    return browser.getDirectory();
}

void FileSelect::onSelect(int id) {
    if (!browser.select(*list, id)) {
        setCaption();
        return;
    }
    if (selectCallback) {
        // A copy: the callback may release this file select, and with it the member.
        SelectCallback{selectCallback}(browser.getEntries(), static_cast<size_t>(id));
    }
}

void FileSelect::setCaption() {
    window->setCaption("Select a chart in: " + platform::getFileNameFromPath(browser.getDirectory()));
}

} // namespace orvix

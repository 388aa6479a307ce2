// A window in which the user picks a file or a folder. Configure it, then show it; it never closes itself.
#pragma once

#include "gui/AppFunctions.h"
#include "gui/DirectoryBrowser.h"
#include "gui/widgets/Container.h"
#include "gui/widgets/Window.h"

namespace orvix {

class FileChooser {
public:
    using SelectCallback = std::function<void(const std::string& path)>;

    explicit FileChooser(AppFunctions* api) : appFunctions(api) {}
    FileChooser(const FileChooser&) = delete;
    FileChooser& operator=(const FileChooser&) = delete;

    void setBaseDirectory(const std::string& directory) { browser.setDirectory(directory); }
    void setDirectorySelect(bool enabled) { browser.setDirectorySelect(enabled); }
    void setFilterRegex(const std::string& expression) { browser.setFilterRegex(expression); }

    // Runs as a GUI job, so it may destroy the chooser.
    void setSelectCallback(SelectCallback callback) { selectCallback = std::move(callback); }
    // Runs inside the click on the close symbol, so it has to post the chooser's destruction.
    void setCancelCallback(std::function<void()> callback) { cancelCallback = std::move(callback); }

    // Throws when the base directory cannot be read.
    void show(std::shared_ptr<Container> parent, const std::string& title);

    // A wheel step over the chooser scrolls its list by one entry, +1 upwards. False when the
    // pointer is elsewhere, for the owner to use the step.
    bool onMouseWheel(int direction, int x, int y);

private:
    void onListSelect(int id);

    AppFunctions* appFunctions;
    std::shared_ptr<Window> window;
    std::shared_ptr<List> list;
    std::function<void()> cancelCallback;
    SelectCallback selectCallback;
    DirectoryBrowser browser;
};

} // namespace orvix

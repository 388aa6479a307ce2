// A window listing one folder, in which the user walks the folder tree and picks a file. The aircraft
// manuals app shows it in its own place and gets the pick together with the whole listing.
#pragma once

#include "gui/DirectoryBrowser.h"
#include "orvix/App.h"

#include <functional>
#include <string>
#include <vector>

namespace orvix {

class FileSelect : public App {
public:
    // The listing and the index of the chosen file in it. The listing belongs to the file select:
    // copy what you keep before releasing the file select.
    using SelectCallback = std::function<void(const std::vector<platform::DirEntry>& entries, size_t index)>;

    explicit FileSelect(AppFunctions* api);

    // Searched for in file names, ignoring case; until it is set, every file is listed.
    void setFilterRegex(const std::string& pattern);
    void setSelectCallback(SelectCallback callback);

    // The folder ends in "/". When it cannot be read, throws and keeps the folder listed before.
    void showDirectory(const std::string& folder);
    std::string getCurrentPath() const;

private:
    void onSelect(int id);
    void setCaption();

    std::shared_ptr<Window> window;
    std::shared_ptr<List> list;
    DirectoryBrowser browser;
    SelectCallback selectCallback;
};

} // namespace orvix

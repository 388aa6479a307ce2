// Walks the disk through a list widget: a row to go up, then the folders, then the matching files.
#pragma once

#include "gui/widgets/List.h"
#include "platform/Platform.h"

#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace orvix {

class DirectoryBrowser {
public:
    // The folder, ending in "/", that the next refresh lists.
    void setDirectory(const std::string& directory) { currentDirectory = directory; }

    // Lists only the sub-folders, which are then picked instead of opened.
    void setDirectorySelect(bool enabled) { directorySelect = enabled; }

    // Searched for in file names, ignoring case. Without a filter no file is listed.
    void setFilterRegex(const std::string& expression);

    // When a folder cannot be read, these three throw and leave the browser and the list as they were.
    void refresh(List& list);
    // Lists the folder, ending in "/", and makes it the current one.
    void showDirectory(List& list, const std::string& directory);
    // Acts on a clicked row: opens its folder, or returns the path that the user picked.
    std::optional<std::string> select(List& list, int id);

    void showCurrentEntries(List& list) const;

    const std::string& getDirectory() const { return currentDirectory; }
    // As listed: the ids of the list's rows index them.
    const std::vector<platform::DirEntry>& getEntries() const { return entries; }

private:
    using Entries = std::vector<platform::DirEntry>;

    void filterEntries(Entries& listing) const;
    static void sortEntries(Entries& listing);
    std::string parentDirectory() const;

    bool directorySelect = false;
    Entries entries;
    std::string currentDirectory;
    std::regex filterRegex;
};

} // namespace orvix

/*
 * Shows one folder at a time in a list and turns a chosen row into a path or a move to another
 * folder. Row ids are positions in entries, so each change of folder replaces the entries and the
 * rows together. Paths are built by plain appending, which relies on currentDirectory ending in
 * "/".
 */
#include "gui/DirectoryBrowser.h"

#include <algorithm>

namespace orvix {
namespace {

// Can't clash with an entry, as those count from 0.
constexpr int UP_ROW = -1;

} // namespace

// Applies from the next listing. The search matches anywhere in a name, so an ending needs "$".
void DirectoryBrowser::setFilterRegex(const std::string& expression) {
    filterRegex = std::regex(expression, std::regex::ECMAScript | std::regex::icase);
}

void DirectoryBrowser::refresh(List& list) {
    showDirectory(list, currentDirectory);
}

std::optional<std::string> DirectoryBrowser::select(List& list, int id) {
    if (id == UP_ROW) {
        showDirectory(list, parentDirectory());
        return std::nullopt;
    }
    const platform::DirEntry& entry = entries.at(id);
    const std::string path = currentDirectory + entry.utf8Name + (entry.isDirectory ? "/" : "");
    if (entry.isDirectory && !directorySelect) {
        showDirectory(list, path);
        return std::nullopt;
    }
    return path;
}

void DirectoryBrowser::showDirectory(List& list, const std::string& directory) {
    // Read into a local list, so that an exception here leaves the folder shown and its entries
    // unchanged.
    Entries listing = platform::readDirectory(directory);
    filterEntries(listing);
    sortEntries(listing);

    currentDirectory = directory;
    entries = std::move(listing);
    showCurrentEntries(list);
}

void DirectoryBrowser::filterEntries(Entries& listing) const {
    auto isUnwanted = [this](const platform::DirEntry& entry) {
        // Folders stay whatever the filter says, or the user couldn't enter them.
        return !entry.isDirectory && (directorySelect || !std::regex_search(entry.utf8Name, filterRegex));
    };
    listing.erase(std::remove_if(listing.begin(), listing.end(), isUnwanted), listing.end());
}

void DirectoryBrowser::sortEntries(Entries& listing) {
    std::sort(listing.begin(), listing.end(), [](const platform::DirEntry& a, const platform::DirEntry& b) {
        // Folders first, then by character code, which puts "Zoo" before "apt".
        return a.isDirectory != b.isDirectory ? a.isDirectory : a.utf8Name < b.utf8Name;
    });
}

void DirectoryBrowser::showCurrentEntries(List& list) const {
    list.clear();
    if (!directorySelect) {
        list.add("Up one directory", Widget::Symbol::LEFT, UP_ROW);
    }
    int id = 0;
    for (const platform::DirEntry& entry : entries) {
        list.add(entry.utf8Name, entry.isDirectory ? Widget::Symbol::DIRECTORY : Widget::Symbol::FILE, id++);
    }
}

std::string DirectoryBrowser::parentDirectory() const {
    // The folder shown may be gone by now (a drive was removed); the user must still get out of it.
    std::string parent = currentDirectory + "../";
    while (!parent.empty() && !platform::fileExists(parent)) {
        parent = platform::getDirNameFromPath(parent);
    }
    parent = platform::realPath(parent);
    // The root "/" already ends in the separator that select relies on; "/maps" becomes "/maps/".
    return parent.back() == '/' ? parent : parent + "/";
}

} // namespace orvix

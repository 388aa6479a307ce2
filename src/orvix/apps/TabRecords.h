// The records that apps keep of their tabs, one per tab, each knowing its page.
#pragma once

#include "gui/widgets/TabGroup.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace orvix {

// Drops the record of the page and removes its tab; returns the tab's former index, or nothing
// when no record has the page.
template <typename Record>
std::optional<size_t> removeTabRecord(std::vector<Record>& records, TabGroup& tabs, const std::shared_ptr<Page>& page) {
    const auto closed =
        std::find_if(records.begin(), records.end(), [&](const Record& record) { return record.page == page; });
    if (closed == records.end()) {
        return std::nullopt;
    }
    const size_t index = tabs.getTabIndex(page);
    // Moved to the back first, so that the record is destroyed, view before widgets, and not overwritten.
    std::rotate(closed, closed + 1, records.end());
    records.pop_back();
    tabs.removeTab(index);
    return index;
}

} // namespace orvix

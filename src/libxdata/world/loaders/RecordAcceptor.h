// How every loader treats its records: a faulty one is logged and skipped, a cancel ends the file.
#pragma once

#include "libxdata/world/World.h"
#include "platform/Logger.h"

#include <stdexcept>

namespace xdata {

inline void throwIfCancelled(const World& world) {
    if (world.shouldCancelLoading()) {
        throw std::runtime_error("Cancelled");
    }
}

// Makes a parser's acceptor that applies each record and logs a failure as "<complaint> <key>: <reason>".
template <typename Record, typename Apply>
auto makeRecordAcceptor(const World& world, const char* complaint, std::string Record::*key, Apply apply) {
    return [&world, complaint, key, apply](const Record& record) {
        try {
            apply(record);
        } catch (const std::exception& e) {
            logger::warn("%s %s: %s", complaint, (record.*key).c_str(), e.what());
        }
        throwIfCancelled(world);
    };
}

} // namespace xdata

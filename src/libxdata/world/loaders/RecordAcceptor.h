// How every loader treats its records: a faulty one is logged and skipped, a cancel ends the file.
#pragma once

#include "libxdata/parsers/ParsedFile.h"
#include "libxdata/world/World.h"
#include "platform/Logger.h"

#include <algorithm>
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

// Calls accept for the records in order and logs each warning of the file where it was given.
template <typename Record, typename Accept>
void acceptInOrder(const ParsedFile<Record>& file, size_t begin, size_t end, Accept accept) {
    auto warning = std::lower_bound(file.warnings.begin(), file.warnings.end(), begin,
                                    [](const auto& held, size_t record) { return held.first < record; });
    for (size_t i = begin;; i++) {
        for (; warning != file.warnings.end() && warning->first == i && (i < end || end == file.records.size());
             ++warning) {
            logger::warn("%s", warning->second.c_str());
        }
        if (i == end) {
            return;
        }
        accept(i, file.records[i]);
    }
}

// Applies a whole file's records as makeRecordAcceptor does, with its warnings in their places.
template <typename Record, typename Apply>
void acceptWholeFile(const World& world, const char* complaint, std::string Record::*key,
                     const ParsedFile<Record>& file, Apply apply) {
    const auto accept = makeRecordAcceptor(world, complaint, key, apply);
    acceptInOrder(file, 0, file.records.size(), [&accept](size_t, const Record& record) { accept(record); });
}

} // namespace xdata

// How every loader treats its records: a faulty one is logged and skipped, a cancel ends the file.
#pragma once

#include "libxdata/InOrder.h"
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

// Applies a whole file's records in their order on this thread, as acceptWholeFile does, after looking up what
// each needs on up to `threads` at once. find(record) must leave the world as it is and read nothing that
// apply(record, found) changes.
template <typename Record, typename Find, typename Apply>
void acceptLookedUp(const World& world, const char* complaint, std::string Record::*key,
                    const ParsedFile<Record>& file, unsigned threads, Find find, Apply apply) {
    // Enough pieces for an even spread, none so small that handing it over costs more than looking it up.
    constexpr size_t PIECES_PER_THREAD = 8;
    constexpr size_t SMALLEST_PIECE = 512;
    using Found = decltype(find(file.records.front()));

    const Found* found = nullptr;
    const auto accept = makeRecordAcceptor(world, complaint, key, [&](const Record& record) { apply(record, *found); });
    const size_t count = file.records.size();
    const size_t pieces = std::max<size_t>(1, std::min(count / SMALLEST_PIECE, size_t{threads} * PIECES_PER_THREAD));
    const auto beginOf = [&](size_t piece) { return count * piece / pieces; };
    const auto findAll = [&](size_t piece) {
        std::vector<Found> all;
        all.reserve(beginOf(piece + 1) - beginOf(piece));
        for (size_t i = beginOf(piece); i < beginOf(piece + 1); i++) {
            all.push_back(find(file.records[i]));
        }
        return all;
    };
    const auto applyAll = [&](size_t piece, const std::vector<Found>& all) {
        const size_t begin = beginOf(piece);
        acceptInOrder(file, begin, beginOf(piece + 1), [&](size_t i, const Record& record) {
            found = &all[i - begin];
            accept(record);
        });
    };
    produceInOrder(pieces, threads, findAll, applyAll);
}

} // namespace xdata

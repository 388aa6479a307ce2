#include "libxdata/world/WorldIndex.h"

#include <algorithm>
#include <cstring>

namespace xdata {
namespace {

constexpr uint64_t MULTIPLIER = 0x9E3779B97F4A7C15ULL;
constexpr size_t FIRST_SIZE = 64;

uint64_t mix(uint64_t hash, uint64_t word) {
    hash = (hash ^ word) * MULTIPLIER;
    return hash ^ (hash >> 29);
}

// Identifiers are short: eight bytes at a time, and the length so that trailing zeros count.
uint64_t hashText(uint64_t hash, std::string_view text) {
    for (size_t i = 0; i < text.size(); i += sizeof(uint64_t)) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + i, std::min(sizeof(word), text.size() - i));
        hash = mix(hash, word);
    }
    return mix(hash, text.size());
}

} // namespace

uint64_t hashKey(std::string_view first, std::string_view second) {
    const uint64_t hash = hashText(hashText(0, first), second);
    // The slot is chosen by the low bits, so the high ones are folded in.
    return hash ^ (hash >> 32);
}

void WorldIndex::reserve(size_t keys) {
    size_t size = std::max(FIRST_SIZE, slots.size());
    while (keys * 2 > size) {
        size *= 2;
    }
    if (size > slots.size()) {
        rehash(size);
    }
}

void WorldIndex::grow() {
    rehash(slots.empty() ? FIRST_SIZE : 2 * slots.size());
}

void WorldIndex::rehash(size_t size) {
    std::vector<Slot> old(size);
    old.swap(slots);
    for (const Slot& slot : old) {
        if (slot.first == NONE) {
            continue;
        }
        size_t i = slot.hash & mask();
        while (slots[i].first != NONE) {
            i = (i + 1) & mask();
        }
        slots[i] = slot;
    }
}

} // namespace xdata

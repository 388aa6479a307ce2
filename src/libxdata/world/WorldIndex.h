// The world's indexes by identifier: open addressing over hashes of the keys, as loads ask millions of times.
// The owner keeps the elements in arrays and says whether an element has the key; a slot holds element numbers.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace xdata {

// Of one or two texts, so that "A" + "BC" and "AB" + "C" differ.
uint64_t hashKey(std::string_view first, std::string_view second = {});

class WorldIndex {
public:
    static constexpr uint32_t NONE = UINT32_MAX;

    // The first and the last element with the key; the owner chains the others in between.
    struct Slot {
        uint64_t hash = 0;
        uint32_t first = NONE;
        uint32_t last = NONE;
    };

    void clear() { *this = WorldIndex(); }

    // Room for that many keys without growing.
    void reserve(size_t keys);

    // The key's slot; nullptr without one. hasKey(element) tells whether the element has the key.
    template <typename HasKey>
    const Slot* find(uint64_t hash, HasKey hasKey) const {
        if (slots.empty()) {
            return nullptr;
        }
        for (size_t i = hash & mask();; i = (i + 1) & mask()) {
            const Slot& slot = slots[i];
            if (slot.first == NONE) {
                return nullptr;
            }
            if (slot.hash == hash && hasKey(slot.first)) {
                return &slot;
            }
        }
    }

    // The key's slot, else a new one with no elements, valid until the next call.
    template <typename HasKey>
    Slot& findOrAdd(uint64_t hash, HasKey hasKey) {
        if ((used + 1) * 2 > slots.size()) {
            grow();
        }
        for (size_t i = hash & mask();; i = (i + 1) & mask()) {
            Slot& slot = slots[i];
            if (slot.first == NONE) {
                used++;
                slot.hash = hash;
                return slot;
            }
            if (slot.hash == hash && hasKey(slot.first)) {
                return slot;
            }
        }
    }

private:
    size_t mask() const { return slots.size() - 1; }
    void grow();
    void rehash(size_t size);

    std::vector<Slot> slots;
    size_t used = 0;
};

} // namespace xdata

// Look-up in the maps of shared elements that the world and its airports are made of.
#pragma once

namespace xdata {

template <typename Map>
typename Map::mapped_type findOrNull(const Map& elements, const typename Map::key_type& key) {
    const auto entry = elements.find(key);
    return entry == elements.end() ? nullptr : entry->second;
}

} // namespace xdata

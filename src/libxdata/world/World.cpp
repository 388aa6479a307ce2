/*
 * Stores the airports, airways and global fixes in arrays and finds them through hash indexes that
 * hold only array positions. Adding an element therefore appends it and records its position, and
 * removing fixes rebuilds their index. Fixes with the same region and identifier are chained
 * through nextNamesake. Once a load is done, registerNavNodes must run: it sorts the nodes, fills
 * the grid that visitNodes reads and labels the graph's components in a second thread. The sorted
 * airport list is a cache, made on demand under its own mutex.
 */
#include "libxdata/world/World.h"

#include "libxdata/Ascii.h"
#include "platform/Platform.h"

#include <algorithm>
#include <iterator>
#include <thread>

namespace xdata {
namespace {

constexpr size_t MAX_SEARCH_RESULTS = 10;

// Indexed by the numeric value of AirwayLevel, so the entries must follow the order of that enum.
constexpr const char* LEVEL_KEYS[] = {"U", "L"};

const std::string& regionOf(const Fix& fix) {
    // Static, because a reference to it is returned. Fixes without a region are thus indexed and
    // found under the empty code.
    static const std::string none;
    return fix.getRegion() ? fix.getRegion()->getId() : none;
}

bool isInRegion(const Fix& fix, const std::string& region) {
    return regionOf(fix) == region;
}

size_t countNavaids(const Fix& fix) {
    // Counts the parts and not the fix: one with both a VOR and a DME adds 2.
    return bool(fix.getNDB()) + bool(fix.getVOR()) + bool(fix.getDME()) + bool(fix.getILSLocalizer());
}

// The identifier's first eight bytes in an integer that orders like the text, so that sorting rarely reads a node.
uint64_t orderingPrefix(const std::string& id) {
    uint64_t prefix = 0;
    for (size_t i = 0; i < sizeof(prefix); i++) {
        // The first byte ends up highest and short identifiers are filled with zeros: "AB" gives
        // 0x4142000000000000, which sorts before "ABC" with 0x4142430000000000. Without the cast,
        // a byte above 127 could be negative and overwrite the bytes before it.
        prefix = prefix << 8 | (i < id.size() ? static_cast<unsigned char>(id[i]) : 0);
    }
    return prefix;
}

struct Joiner {
    std::thread& thread;
    // Runs on an exception too. Destroying a thread that is still joinable would end the program.
    ~Joiner() { thread.join(); }
};

} // namespace

World::~World() {
    // The lists keep every node alive meanwhile, so no release cascades along an airway.
    for (const auto& airport : airports) {
        airport->disconnect();
    }
    for (const auto& fix : fixes) {
        fix->disconnect();
    }
}

std::shared_ptr<Region> World::findOrCreateRegion(const std::string& code) {
    // A new code gets a null entry here, which is then filled through the reference.
    auto& region = regions[code];
    if (!region) {
        region = std::make_shared<Region>(code);
    }
    return region;
}

std::shared_ptr<Airport> World::findOrCreateAirport(const std::string& id) {
    const auto hasID = [&](uint32_t number) { return airports[number]->getID() == id; };
    WorldIndex::Slot& slot = airportIndex.findOrAdd(hashKey(id), hasID);
    if (slot.first == WorldIndex::NONE) {
        // The size before the push is the new airport's position. The slot must be filled before
        // the next findOrAdd, which may move it.
        slot.first = static_cast<uint32_t>(airports.size());
        airports.push_back(std::make_shared<Airport>(id));
        const std::lock_guard lock(sortingAirports);
        sortedAirports.clear();
    }
    return airports[slot.first];
}

std::shared_ptr<Airway> World::findOrCreateAirway(const std::string& name, AirwayLevel level) {
    const auto hasKey = [&](uint32_t number) {
        return airways[number]->getLevel() == level && airways[number]->getID() == name;
    };
    // The level is part of the key, so one name can stand for two airways, one per level.
    WorldIndex::Slot& slot = airwayIndex.findOrAdd(hashKey(name, LEVEL_KEYS[static_cast<size_t>(level)]), hasKey);
    if (slot.first == WorldIndex::NONE) {
        slot.first = static_cast<uint32_t>(airways.size());
        airways.push_back(std::make_shared<Airway>(name, level));
    }
    return airways[slot.first];
}

void World::addFix(std::shared_ptr<Fix> fix) {
    fix->setGlobal(true);
    fixes.push_back(std::move(fix));
    // Comes after the push, as indexFix reads the fix from the list. Region and identifier must be
    // final by now: the key is hashed here and again only when removeFixesOfRegion rebuilds the
    // index.
    indexFix(static_cast<uint32_t>(fixes.size() - 1));
}

void World::reserveFixes(size_t count) {
    fixes.reserve(fixes.size() + count);
    nextNamesake.reserve(fixes.size() + count);
    fixIndex.reserve(fixes.size() + count);
}

void World::indexFix(uint32_t number) {
    const Fix& fix = *fixes[number];
    const std::string& region = regionOf(fix);
    const auto hasKey = [&](uint32_t other) {
        return fixes[other]->getID() == fix.getID() && regionOf(*fixes[other]) == region;
    };
    WorldIndex::Slot& slot = fixIndex.findOrAdd(hashKey(region, fix.getID()), hasKey);
    // New fixes have no chain entry yet, so the list must grow before it is written to.
    nextNamesake.resize(fixes.size(), WorldIndex::NONE);
    nextNamesake[number] = WorldIndex::NONE;
    if (slot.first == WorldIndex::NONE) {
        slot.first = number;
    } else {
        // The slot's last number lets a namesake be appended without walking the chain. If fixes
        // 3, 7 and 9 share a key, the slot holds 3 and 9, and the chain runs from 3 to 7 to 9 to
        // NONE.
        nextNamesake[slot.last] = number;
    }
    slot.last = number;
}

void World::removeFixesOfRegion(const std::string& region) {
    // Stable, so that the remaining namesakes keep the order in which they were added, which
    // decides which of them a search finds first.
    const auto kept = std::stable_partition(fixes.begin(), fixes.end(),
                                            [&](const std::shared_ptr<Fix>& fix) { return !isInRegion(*fix, region); });
    // The grid holds plain pointers, so the removed fixes must be kept alive before they leave the
    // list.
    std::move(kept, fixes.end(), std::back_inserter(removedFixes));
    fixes.erase(kept, fixes.end());
    // The remaining fixes have moved to new positions, so the old numbers in the index and the
    // chain are useless and both are built again.
    fixIndex.clear();
    nextNamesake.clear();
    for (uint32_t number = 0; number < fixes.size(); number++) {
        indexFix(number);
    }
}

template <typename Visit>
void World::forEachNamesake(const std::string& region, const std::string& id, Visit visit) const {
    const auto hasKey = [&](uint32_t number) {
        return fixes[number]->getID() == id && regionOf(*fixes[number]) == region;
    };
    if (const WorldIndex::Slot* slot = fixIndex.find(hashKey(region, id), hasKey)) {
        for (uint32_t number = slot->first; number != WorldIndex::NONE; number = nextNamesake[number]) {
            // The visitor returns false to stop. It gets a reference into the list, so it must not
            // add or remove fixes.
            if (!visit(fixes[number])) {
                return;
            }
        }
    }
}

std::shared_ptr<Fix> World::findFixByRegionAndID(const std::string& region, const std::string& id) const {
    std::shared_ptr<Fix> found;
    forEachNamesake(region, id, [&found](const std::shared_ptr<Fix>& fix) {
        found = fix;
        return false;
    });
    return found;
}

std::shared_ptr<Fix> World::findFixByRegionAndID(const std::string& region, const std::string& id,
                                                 FixKind preferred) const {
    std::shared_ptr<Fix> first;
    std::shared_ptr<Fix> ofKind;
    forEachNamesake(region, id, [&](const std::shared_ptr<Fix>& fix) {
        if (!first) {
            first = fix;
        }
        // Stops at the first fix of the preferred kind. If that is the third namesake, the first
        // is remembered but not returned; it serves only when the chain ends without a match.
        if (fix->getKind() == preferred) {
            ofKind = fix;
            return false;
        }
        return true;
    });
    return ofKind ? ofKind : first;
}

World::FixList World::findFixesByRegionAndID(const std::string& region, const std::string& id) const {
    FixList found;
    forEachNamesake(region, id, [&found](const std::shared_ptr<Fix>& fix) {
        found.push_back(fix);
        return true;
    });
    return found;
}

std::shared_ptr<Airport> World::findAirportByID(const std::string& id) const {
    // Loaders ask with identifiers as the files write them, already in the stored form.
    const bool isStoredForm = std::none_of(id.begin(), id.end(), [](char c) { return c == ' ' || ascii::isLower(c); });
    if (!isStoredForm) {
        std::string key = platform::upper(id);
        key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
        // " eg ll" is looked up as "EGLL". The second call goes straight to the index, provided
        // that platform::upper leaves no lower-case ASCII letter; otherwise it would recurse
        // again.
        return findAirportByID(key);
    }
    const auto hasID = [&](uint32_t number) { return airports[number]->getID() == id; };
    const WorldIndex::Slot* slot = airportIndex.find(hashKey(id), hasID);
    return slot ? airports[slot->first] : nullptr;
}

std::vector<std::shared_ptr<Airport>> World::findAirport(const std::string& keyword) const {
    std::vector<std::shared_ptr<Airport>> found;
    if (auto airport = findAirportByID(keyword)) {
        found.push_back(std::move(airport));
    }

    const std::string needle = platform::lower(keyword);
    for (const auto& airport : getSortedAirports()) {
        // The identifier match counts towards the limit, so at most nine more follow it. They are
        // the first by identifier, not the best matches.
        if (found.size() == MAX_SEARCH_RESULTS) {
            break;
        }
        if (platform::lower(airport->getName()).find(needle) != std::string::npos) {
            found.push_back(airport);
        }
    }
    return found;
}

void World::forEachAirport(const std::function<void(std::shared_ptr<Airport>)>& fn) const {
    for (const auto& airport : getSortedAirports()) {
        fn(airport);
    }
}

const std::vector<std::shared_ptr<Airport>>& World::getSortedAirports() const {
    const std::lock_guard lock(sortingAirports);
    // Comparing sizes is enough to notice a stale list, because airports are only ever added and
    // findOrCreateAirport clears the cache.
    if (sortedAirports.size() != airports.size()) {
        std::vector<std::pair<uint64_t, uint32_t>> order;
        order.reserve(airports.size());
        for (uint32_t number = 0; number < airports.size(); number++) {
            order.emplace_back(orderingPrefix(airports[number]->getID()), number);
        }
        // Identifiers are unique, so the order is total.
        std::sort(order.begin(), order.end(), [this](const auto& a, const auto& b) {
            // The text is compared only when the first eight bytes are equal; otherwise the
            // prefixes decide without reading an airport.
            return a.first != b.first ? a.first < b.first
                                      : airports[a.second]->getID() < airports[b.second]->getID();
        });
        sortedAirports.clear();
        sortedAirports.reserve(order.size());
        for (const auto& [prefix, number] : order) {
            sortedAirports.push_back(airports[number]);
        }
    }
    // The reference is used after the lock is released, so no airport may be created while a
    // caller still walks the list.
    return sortedAirports;
}

void World::registerNavNodes() {
    // Sorted before the labelling starts, which lists the airports as well.
    const std::vector<std::shared_ptr<Airport>>& sorted = getSortedAirports();

    // Labelling writes only the nodes' components, which the grid does not read.
    std::thread labelling([this] { labelComponents(); });
    // Declared after the thread, so it is destroyed first and joins it. The function therefore
    // does not return before the labelling is done.
    const Joiner joiner{labelling};

    // The order within a cell is the drawing order of the map: airports by identifier, then fixes by identifier,
    // namesakes as they were added.
    std::vector<std::pair<uint64_t, uint32_t>> order;
    order.reserve(fixes.size());
    for (uint32_t number = 0; number < fixes.size(); number++) {
        order.emplace_back(orderingPrefix(fixes[number]->getID()), number);
    }
    std::sort(order.begin(), order.end(), [this](const auto& a, const auto& b) {
        if (a.first != b.first) {
            return a.first < b.first;
        }
        const int comparison = fixes[a.second]->getID().compare(fixes[b.second]->getID());
        // std::sort does not keep equal elements in order, so the position in the list decides
        // between namesakes: fix 4 comes before fix 9.
        return comparison != 0 ? comparison < 0 : a.second < b.second;
    });
    const size_t airportCount = sorted.size();
    // Numbers below airportCount are airports and the rest are fixes. With 2 airports, number 2 is
    // the first fix in the sorted order.
    nodeGrid.assign(airportCount + order.size(), [&](size_t i) -> const NavNode* {
        if (i < airportCount) {
            return sorted[i].get();
        }
        return fixes[order[i - airportCount].second].get();
    });
    // Must follow the assignment, since the previous grid may still point to these fixes.
    removedFixes.clear();
}

// Lets a route search that cannot succeed end before it has walked the network.
void World::labelComponents() {
    // Room for the runway ends as well, which the labelling finds through the connections.
    size_t count = fixes.size();
    for (const auto& airport : airports) {
        // The 1 is the airport itself.
        count += 1 + airport->countTerminalFixes() + airport->countRunwayEnds();
    }
    std::vector<NavNode*> nodes;
    nodes.reserve(count);
    for (const auto& airport : getSortedAirports()) {
        nodes.push_back(airport.get());
        airport->forEachTerminalFix([&nodes](const std::shared_ptr<Fix>& fix) { nodes.push_back(fix.get()); });
    }
    for (const auto& fix : fixes) {
        nodes.push_back(fix.get());
    }
    // Moved, as a copy would not keep the spare room reserved for the runway ends.
    NavNode::labelComponents(std::move(nodes));
}

void World::visitNodes(const Location& upLeft, const Location& downRight, const NodeGrid::Visitor& visitor) const {
    nodeGrid.visit(upLeft, downRight, visitor);
}

World::Counts World::countElements() const {
    Counts counts;
    counts.airports = airports.size();
    counts.airways = airways.size();
    for (const auto& airport : airports) {
        counts.runwayEnds += airport->countRunwayEnds();
        counts.terminalFixes += airport->countTerminalFixes();
        counts.procedures += airport->countProcedures();
        // Connections are counted at the node that holds them, here and for global fixes below;
        // those held by runway ends and terminal fixes are left out.
        counts.connections += airport->getConnections().size();
        counts.weatherReports += airport->getMetarString().empty() ? 0 : 1;
    }
    counts.globalFixes = fixes.size();
    for (const auto& fix : fixes) {
        counts.navaids += countNavaids(*fix);
        counts.connections += fix->getConnections().size();
    }
    return counts;
}

} // namespace xdata

#include "libxdata/world/World.h"

#include "libxdata/Ascii.h"
#include "libxdata/world/Lookup.h"
#include "platform/Platform.h"

#include <algorithm>

namespace xdata {
namespace {

constexpr size_t MAX_SEARCH_RESULTS = 10;

template <typename Map, typename... Args>
typename Map::mapped_type findOrCreate(Map& elements, const typename Map::key_type& key, const Args&... args) {
    auto& element = elements[key];
    if (!element) {
        element = std::make_shared<typename Map::mapped_type::element_type>(args...);
    }
    return element;
}

bool isInRegion(const Fix& fix, const std::string& region) {
    return fix.getRegion()->getId() == region;
}

size_t countNavaids(const Fix& fix) {
    return bool(fix.getNDB()) + bool(fix.getVOR()) + bool(fix.getDME()) + bool(fix.getILSLocalizer());
}

} // namespace

World::~World() {
    // The maps keep every node alive meanwhile, so no release cascades along an airway.
    for (const auto& [id, airport] : airports) {
        airport->disconnect();
    }
    for (const auto& [id, namesakes] : fixes) {
        for (const auto& fix : namesakes) {
            fix->disconnect();
        }
    }
}

std::shared_ptr<Region> World::findOrCreateRegion(const std::string& code) {
    return findOrCreate(regions, code, code);
}

std::shared_ptr<Airport> World::findOrCreateAirport(const std::string& id) {
    const auto [entry, isNew] = airports.try_emplace(id);
    if (isNew) {
        entry->second = std::make_shared<Airport>(id);
        airportIndex.emplace(entry->first, entry->second);
    }
    return entry->second;
}

std::shared_ptr<Airway> World::findOrCreateAirway(const std::string& name, AirwayLevel level) {
    return findOrCreate(airways, {name, level}, name, level);
}

void World::addFix(std::shared_ptr<Fix> fix) {
    fix->setGlobal(true);
    auto& namesakes = fixes[fix->getID()];
    namesakes.push_back(std::move(fix));
}

void World::removeFixesOfRegion(const std::string& region) {
    for (auto entry = fixes.begin(); entry != fixes.end();) {
        FixList& namesakes = entry->second;
        namesakes.erase(std::remove_if(namesakes.begin(), namesakes.end(),
                                       [&](const std::shared_ptr<Fix>& fix) { return isInRegion(*fix, region); }),
                        namesakes.end());
        entry = namesakes.empty() ? fixes.erase(entry) : std::next(entry);
    }
}

const World::FixList& World::findFixesByID(const std::string& id) const {
    static const FixList none;
    const auto entry = fixes.find(id);
    return entry == fixes.end() ? none : entry->second;
}

std::shared_ptr<Fix> World::findFixByRegionAndID(const std::string& region, const std::string& id) const {
    for (const auto& fix : findFixesByID(id)) {
        if (isInRegion(*fix, region)) {
            return fix;
        }
    }
    return nullptr;
}

std::shared_ptr<Fix> World::findFixByRegionAndID(const std::string& region, const std::string& id,
                                                 FixKind preferred) const {
    std::shared_ptr<Fix> first;
    for (const auto& fix : findFixesByID(id)) {
        if (!isInRegion(*fix, region)) {
            continue;
        }
        if (fix->getKind() == preferred) {
            return fix;
        }
        if (!first) {
            first = fix;
        }
    }
    return first;
}

World::FixList World::findFixesByRegionAndID(const std::string& region, const std::string& id) const {
    const auto& namesakes = findFixesByID(id);
    FixList found;
    std::copy_if(namesakes.begin(), namesakes.end(), std::back_inserter(found),
                 [&region](const auto& fix) { return isInRegion(*fix, region); });
    return found;
}

std::shared_ptr<Airport> World::findAirportByID(const std::string& id) const {
    // Loaders ask with identifiers as the files write them, already in the stored form.
    const bool isStoredForm = std::none_of(id.begin(), id.end(), [](char c) { return c == ' ' || ascii::isLower(c); });
    if (!isStoredForm) {
        std::string key = platform::upper(id);
        key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
        return findAirportByID(key);
    }
    const auto entry = airportIndex.find(id);
    return entry == airportIndex.end() ? nullptr : entry->second;
}

std::vector<std::shared_ptr<Airport>> World::findAirport(const std::string& keyword) const {
    std::vector<std::shared_ptr<Airport>> found;
    if (auto airport = findAirportByID(keyword)) {
        found.push_back(std::move(airport));
    }

    const std::string needle = platform::lower(keyword);
    for (const auto& [id, airport] : airports) {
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
    for (const auto& [id, airport] : airports) {
        fn(airport);
    }
}

void World::registerNavNodes() {
    nodeGrid.clear();
    for (const auto& [id, airport] : airports) {
        nodeGrid.add(airport);
    }

    // The order within a cell is the drawing order of the map, so it must not depend on hashing.
    std::vector<std::pair<std::string, const FixList*>> sortedFixes;
    sortedFixes.reserve(fixes.size());
    for (const auto& [id, namesakes] : fixes) {
        sortedFixes.emplace_back(id, &namesakes);
    }
    std::sort(sortedFixes.begin(), sortedFixes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [id, namesakes] : sortedFixes) {
        for (const auto& fix : *namesakes) {
            nodeGrid.add(fix);
        }
    }
    labelComponents();
}

// Lets a route search that cannot succeed end before it has walked the network.
void World::labelComponents() {
    std::vector<NavNode*> nodes;
    for (const auto& [id, airport] : airports) {
        nodes.push_back(airport.get());
        airport->forEachTerminalFix([&nodes](const std::shared_ptr<Fix>& fix) { nodes.push_back(fix.get()); });
    }
    for (const auto& [id, namesakes] : fixes) {
        for (const auto& fix : namesakes) {
            nodes.push_back(fix.get());
        }
    }
    NavNode::labelComponents(nodes);
}

void World::visitNodes(const Location& upLeft, const Location& downRight, const NodeGrid::Visitor& visitor) const {
    nodeGrid.visit(upLeft, downRight, visitor);
}

World::Counts World::countElements() const {
    Counts counts;
    counts.airports = airports.size();
    counts.airways = airways.size();
    for (const auto& [id, airport] : airports) {
        counts.runwayEnds += airport->countRunwayEnds();
        counts.terminalFixes += airport->countTerminalFixes();
        counts.procedures += airport->countProcedures();
        counts.connections += airport->getConnections().size();
        counts.weatherReports += airport->getMetarString().empty() ? 0 : 1;
    }
    for (const auto& [id, namesakes] : fixes) {
        counts.globalFixes += namesakes.size();
        for (const auto& fix : namesakes) {
            counts.navaids += countNavaids(*fix);
            counts.connections += fix->getConnections().size();
        }
    }
    return counts;
}

} // namespace xdata

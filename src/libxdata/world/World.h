// The navigation world: owns the graph and answers searches by identifier, keyword and area.
// It has no lock; only the cancel flag may be touched by two threads at once.
#pragma once

#include "libxdata/world/Airport.h"
#include "libxdata/world/Airway.h"
#include "libxdata/world/Fix.h"
#include "libxdata/world/NodeGrid.h"
#include "libxdata/world/Region.h"
#include "libxdata/world/WorldIndex.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace xdata {

class World {
public:
    struct Counts {
        size_t airports = 0;
        size_t runwayEnds = 0;
        size_t globalFixes = 0;
        size_t terminalFixes = 0;
        size_t navaids = 0;
        size_t airways = 0;
        size_t procedures = 0;
        size_t connections = 0;
        size_t weatherReports = 0;
    };

    World() = default;

    // Takes the graph apart: nodes that outlive the world lose their connections and procedures.
    ~World();

    void cancelLoading() { cancelRequested = true; }
    bool shouldCancelLoading() const { return cancelRequested; }

    std::shared_ptr<Region> findOrCreateRegion(const std::string& code);
    std::shared_ptr<Airport> findOrCreateAirport(const std::string& id);
    std::shared_ptr<Airway> findOrCreateAirway(const std::string& name, AirwayLevel level);

    // Makes the fix global. Identifiers are not unique, not even within a region.
    void addFix(std::shared_ptr<Fix> fix);

    // Makes room for that many more global fixes, so that a load does not grow the index step by step.
    void reserveFixes(size_t count);

    // Drops the region's global fixes; the node grid still visits them until registerNavNodes.
    void removeFixesOfRegion(const std::string& region);

    // The first such global fix added.
    std::shared_ptr<Fix> findFixByRegionAndID(const std::string& region, const std::string& id) const;

    // The first such global fix of the preferred kind, else the first of any kind.
    std::shared_ptr<Fix> findFixByRegionAndID(const std::string& region, const std::string& id,
                                              FixKind preferred) const;

    // All such global fixes in the order they were added.
    std::vector<std::shared_ptr<Fix>> findFixesByRegionAndID(const std::string& region, const std::string& id) const;

    // Ignores the case of the identifier and blanks in it.
    std::shared_ptr<Airport> findAirportByID(const std::string& id) const;

    // The airport with that identifier, then those with the keyword in their name; at most ten.
    std::vector<std::shared_ptr<Airport>> findAirport(const std::string& keyword) const;

    // In ascending identifier order.
    void forEachAirport(const std::function<void(std::shared_ptr<Airport>)>& fn) const;

    // Rebuilds the grid that visitNodes reads from the airports and global fixes, and labels the graph's components.
    void registerNavNodes();

    // Visits every registered node in the box, and some around it. Does not wrap at the antimeridian.
    void visitNodes(const Location& upLeft, const Location& downRight, const NodeGrid::Visitor& visitor) const;

    // Walks the whole world; meant for diagnostics.
    Counts countElements() const;

private:
    using FixList = std::vector<std::shared_ptr<Fix>>;

    // The global fixes of that region and identifier, in the order they were added.
    template <typename Visit>
    void forEachNamesake(const std::string& region, const std::string& id, Visit visit) const;
    void indexFix(uint32_t number);
    const std::vector<std::shared_ptr<Airport>>& getSortedAirports() const;
    void labelComponents();

    std::atomic<bool> cancelRequested{false};
    std::unordered_map<std::string, std::shared_ptr<Region>> regions;

    // In the order they were created, indexed by identifier; the order by identifier is sorted when asked for.
    std::vector<std::shared_ptr<Airport>> airports;
    WorldIndex airportIndex;
    mutable std::mutex sortingAirports;
    mutable std::vector<std::shared_ptr<Airport>> sortedAirports;

    // In the order they were added, indexed by region and identifier; nextNamesake chains the fixes of one key.
    FixList fixes;
    std::vector<uint32_t> nextNamesake;
    WorldIndex fixIndex;

    std::vector<std::shared_ptr<Airway>> airways;
    WorldIndex airwayIndex;

    // The grid points into the airports and the fixes; removed fixes stay here while it points to them.
    NodeGrid nodeGrid;
    FixList removedFixes;
};

} // namespace xdata

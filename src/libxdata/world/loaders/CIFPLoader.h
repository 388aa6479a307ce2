// Builds an airport's procedures from its CIFP file and connects the airport to the airway network over them.
#pragma once

#include "libxdata/parsers/CIFPData.h"
#include "libxdata/world/World.h"

namespace xdata {

class CIFPLoader {
public:
    explicit CIFPLoader(std::shared_ptr<World> world) : world(std::move(world)) {}

    // A procedure that cannot be resolved is logged and leaves no trace in the graph.
    void load(const std::shared_ptr<Airport>& airport, const std::string& file);

    // The two halves of load. Reading touches no world and may run on any thread.
    static std::vector<CIFPData> read(const std::string& file);
    void apply(const std::shared_ptr<Airport>& airport, const std::vector<CIFPData>& records);

private:
    using AirportPtr = std::shared_ptr<Airport>;

    void onProcedureLoaded(const AirportPtr& airport, const CIFPData& record);
    void loadSID(const AirportPtr& airport, const CIFPData& record);
    void loadSTAR(const AirportPtr& airport, const CIFPData& record);
    void loadApproach(const AirportPtr& airport, const CIFPData& record);

    void loadRunwayTransition(const CIFPData& record, Procedure& procedure, const AirportPtr& airport);
    void loadCommonRoutes(const CIFPData& record, Procedure& procedure, const AirportPtr& airport);
    void loadEnroute(const CIFPData& record, Procedure& procedure, const AirportPtr& airport);
    void loadApproachTransitions(const CIFPData& record, Approach& approach, const AirportPtr& airport);
    void loadApproaches(const CIFPData& record, Approach& approach, const AirportPtr& airport);

    // The list ends early at a runway that the airport lacks; any other unknown fix throws.
    NodeList convertFixes(const AirportPtr& airport, const std::vector<CIFPData::FixInRegion>& fixes) const;
    std::shared_ptr<NavNode> findNode(const AirportPtr& airport, const CIFPData::FixInRegion& fix) const;

    // The runways are named "ALL", "RW27L", or "RW27B" for all parallel ones.
    static void forEveryMatchingRunway(const std::string& runways, const AirportPtr& airport,
                                       const std::function<void(std::shared_ptr<Runway>)>& fn);

    std::shared_ptr<World> world;
};

} // namespace xdata

// Builds an airport's procedures from its CIFP file and connects the airport to the airway network over them.
#pragma once

#include "libxdata/parsers/CIFPData.h"
#include "libxdata/world/World.h"

#include <optional>

namespace xdata {

class CIFPLoader {
public:
    // What is left of one file once its procedures are registered on their airport and connected to it: in file
    // order, each procedure's links from the global fixes that many airports share, or the warning for a procedure
    // that was dropped.
    struct Prepared {
        struct Entry {
            std::shared_ptr<Procedure> procedure;
            size_t linkCount = 0;
            std::optional<std::string> warning;
        };
        std::vector<Entry> entries;
        // The start of every link, entry after entry. The world owns the fixes.
        std::vector<Fix*> links;
    };

    explicit CIFPLoader(std::shared_ptr<World> world) : world(std::move(world)) {}

    // A procedure that cannot be resolved is logged and leaves no trace in the graph.
    void load(const std::shared_ptr<Airport>& airport, const std::string& file);

    // The two halves of load. Preparing changes the airport alone and only reads the world, so it may run on any
    // thread, for several airports at once, while another thread applies what was prepared for other airports.
    Prepared prepare(const std::shared_ptr<Airport>& airport, const std::string& file) const;
    void apply(const std::shared_ptr<Airport>& airport, const Prepared& prepared);

private:
    using AirportPtr = std::shared_ptr<Airport>;

    // Builds and registers the procedure and gives the global fixes that are to link to it; throws, having changed
    // nothing, where the record cannot be resolved.
    void prepareProcedure(const AirportPtr& airport, const CIFPData& record, Prepared::Entry& entry,
                          std::vector<std::shared_ptr<Fix>>& links) const;
    std::shared_ptr<SID> prepareSID(const AirportPtr& airport, const CIFPData& record,
                                    std::vector<std::shared_ptr<Fix>>& links) const;
    std::shared_ptr<STAR> prepareSTAR(const AirportPtr& airport, const CIFPData& record,
                                      std::vector<std::shared_ptr<Fix>>& links) const;
    std::shared_ptr<Approach> prepareApproach(const AirportPtr& airport, const CIFPData& record,
                                              std::vector<std::shared_ptr<Fix>>& links) const;

    void loadRunwayTransition(const CIFPData& record, Procedure& procedure, const AirportPtr& airport) const;
    void loadCommonRoutes(const CIFPData& record, Procedure& procedure, const AirportPtr& airport) const;
    void loadEnroute(const CIFPData& record, Procedure& procedure, const AirportPtr& airport) const;
    void loadApproachTransitions(const CIFPData& record, Approach& approach, const AirportPtr& airport) const;
    void loadApproaches(const CIFPData& record, Approach& approach, const AirportPtr& airport) const;

    // The list ends early at a runway that the airport lacks; any other unknown fix throws.
    NodeList convertFixes(const AirportPtr& airport, const std::vector<CIFPData::FixInRegion>& fixes) const;
    std::shared_ptr<NavNode> findNode(const AirportPtr& airport, const CIFPData::FixInRegion& fix) const;

    // The runways are named "ALL", "RW27L", or "RW27B" for all parallel ones.
    static void forEveryMatchingRunway(const std::string& runways, const AirportPtr& airport,
                                       const std::function<void(std::shared_ptr<Runway>)>& fn);

    std::shared_ptr<World> world;
};

} // namespace xdata

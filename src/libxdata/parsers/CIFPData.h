// One procedure of a CIFP file: the fixes of its legs, grouped by part and transition identifier.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace xdata {

enum class ProcedureType { NONE = 0, SID = 1, STAR = 2, APPROACH = 3 };

struct CIFPData {
    struct FixInRegion {
        // A fix, the airport, or "RW" and a runway name.
        std::string id;
        std::string region;
        std::string sectionCode;
        std::string subsectionCode;
    };

    struct Legs {
        std::vector<FixInRegion> fixes;
    };
    struct RunwayTransition : Legs {};
    struct CommonRoute : Legs {};
    struct EnrouteTransition : Legs {};
    struct ApproachTransition : Legs {};

    // Ordered by the transition identifier; found by views of it, too.
    template <typename Part>
    using ByTransition = std::map<std::string, Part, std::less<>>;

    ProcedureType type = ProcedureType::NONE;
    std::string id;
    ByTransition<RunwayTransition> runwayTransitions;
    ByTransition<CommonRoute> commonRoutes;
    ByTransition<EnrouteTransition> enrouteTransitions;
    ByTransition<ApproachTransition> approachTransitions;
    std::vector<FixInRegion> approach;
};

} // namespace xdata

#include "libxdata/world/SID.h"

namespace xdata {

void SID::iterate(const std::function<void(std::shared_ptr<Runway>, std::shared_ptr<Fix>)>& fn) const {
    // A runway's transition wins over a common route specific to that runway.
    NodeMap<Runway, std::shared_ptr<NavNode>> runwayEnds;
    for (const auto& [runway, nodes] : runwayTransitions) {
        runwayEnds.try_emplace(runway, lastOf(nodes));
    }
    for (const auto& [key, nodes] : commonRoutes) {
        if (auto runway = asRunway(key)) {
            runwayEnds.try_emplace(std::move(runway), lastOf(nodes));
        }
    }

    for (const auto& [runway, end] : runwayEnds) {
        for (const auto& exit : findEnrouteFixes(followCommonRoute(end), firstOf, lastOf)) {
            fn(runway, exit);
        }
    }
}

std::shared_ptr<NavNode> SID::followCommonRoute(const std::shared_ptr<NavNode>& node) const {
    if (!node || node->isRunway()) {
        return node;
    }
    const auto route = commonRoutes.find(node);
    return route == commonRoutes.end() ? node : lastOf(route->second);
}

} // namespace xdata

#include "libxdata/world/STAR.h"

namespace xdata {

void STAR::iterate(const Visitor& fn) const {
    // A common route specific to a runway wins over that runway's transition.
    NodeMap<Runway, const NodeList*> runwayRoutes;
    for (const auto& [key, nodes] : commonRoutes) {
        if (auto runway = asRunway(key)) {
            runwayRoutes.try_emplace(std::move(runway), &nodes);
        }
    }
    for (const auto& [runway, nodes] : runwayTransitions) {
        runwayRoutes.try_emplace(runway, &nodes);
    }

    for (const auto& [runway, nodes] : runwayRoutes) {
        for (const auto& entry : findEnrouteFixes(followCommonRouteBack(firstOf(*nodes)), lastOf, firstOf)) {
            fn(runway, entry, lastOf(*nodes));
        }
    }
}

std::shared_ptr<NavNode> STAR::followCommonRouteBack(const std::shared_ptr<NavNode>& node) const {
    for (const auto& [key, nodes] : commonRoutes) {
        if (lastOf(nodes) == node) {
            return firstOf(nodes);
        }
    }
    return node;
}

} // namespace xdata

/*
 * Finds the runway, entry and last node of an arrival by following its parts backwards. iterate
 * settles one span of nodes per runway, followCommonRouteBack goes from the span's first node to
 * the start of a common route that ends there, and findEnrouteFixes gives the entries.
 */
#include "libxdata/world/STAR.h"

#include <algorithm>

namespace xdata {

void STAR::iterate(const Visitor& fn) const {
    // A common route specific to a runway wins over that runway's transition. Both lists are in key order,
    // and so is this one.
    std::vector<std::pair<std::shared_ptr<Runway>, NodeSpan>> runwayRoutes;
    forEachPart(PartKind::COMMON_ROUTE, [&](const auto& key, NodeSpan nodes) {
        if (auto runway = asRunway(key)) {
            runwayRoutes.emplace_back(std::move(runway), nodes);
        }
    });
    forEachPart(PartKind::RUNWAY_TRANSITION, [&](const auto& key, NodeSpan nodes) {
        auto runway = asRunway(key);
        const auto place =
            std::lower_bound(runwayRoutes.begin(), runwayRoutes.end(), runway,
                             [](const auto& entry, const auto& r) { return ByCreation()(entry.first, r); });
        // A runway already listed keeps its route and this transition is dropped; a new one goes
        // in at its sorted place.
        if (place == runwayRoutes.end() || place->first != runway) {
            runwayRoutes.emplace(place, std::move(runway), nodes);
        }
    });

    for (const auto& [runway, nodes] : runwayRoutes) {
        for (const auto& entry : findEnrouteFixes(followCommonRouteBack(firstOf(nodes)), lastOf, firstOf)) {
            fn(runway, entry, lastOf(nodes));
        }
    }
}

std::shared_ptr<NavNode> STAR::followCommonRouteBack(const std::shared_ptr<NavNode>& node) const {
    std::shared_ptr<NavNode> start = node;
    bool found = false;
    forEachPart(PartKind::COMMON_ROUTE, [&](const auto&, NodeSpan nodes) {
        // Matches the route's last node, not its key, so all common routes are visited and the
        // flag keeps the first match. Without a match the node itself is returned.
        if (!found && lastOf(nodes) == node) {
            found = true;
            start = firstOf(nodes);
        }
    });
    return start;
}

} // namespace xdata

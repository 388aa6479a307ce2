/*
 * Finds the runway and exit pairs of a departure by following its parts forwards. iterate first
 * settles one end node per runway, then followCommonRoute carries that node on and
 * findEnrouteFixes turns it into global fixes.
 */
#include "libxdata/world/SID.h"

#include <algorithm>

namespace xdata {

void SID::iterate(const std::function<void(std::shared_ptr<Runway>, std::shared_ptr<Fix>)>& fn) const {
    // A runway's transition wins over a common route specific to that runway. Both lists are in key order,
    // and so is this one.
    std::vector<std::pair<std::shared_ptr<Runway>, std::shared_ptr<NavNode>>> runwayEnds;
    forEachPart(PartKind::RUNWAY_TRANSITION,
                [&](const auto& key, NodeSpan nodes) { runwayEnds.emplace_back(asRunway(key), lastOf(nodes)); });
    forEachPart(PartKind::COMMON_ROUTE, [&](const auto& key, NodeSpan nodes) {
        auto runway = asRunway(key);
        if (!runway) {
            return;
        }
        // Inserting at the lower bound keeps the list sorted, which the next search needs: with
        // runways 1 and 3 listed, 2 goes between them and another 3 is dropped.
        const auto place =
            std::lower_bound(runwayEnds.begin(), runwayEnds.end(), runway,
                             [](const auto& entry, const auto& r) { return ByCreation()(entry.first, r); });
        if (place == runwayEnds.end() || place->first != runway) {
            runwayEnds.emplace(place, std::move(runway), lastOf(nodes));
        }
    });

    for (const auto& [runway, end] : runwayEnds) {
        for (const auto& exit : findEnrouteFixes(followCommonRoute(end), firstOf, lastOf)) {
            fn(runway, exit);
        }
    }
}

std::shared_ptr<NavNode> SID::followCommonRoute(const std::shared_ptr<NavNode>& node) const {
    // Null and runway nodes come back unchanged, as does a node that keys no common route.
    if (!node || node->isRunway()) {
        return node;
    }
    const Part* route = findPart(PartKind::COMMON_ROUTE, node);
    return route ? lastOf(spanOf(route->getRange())) : node;
}

} // namespace xdata

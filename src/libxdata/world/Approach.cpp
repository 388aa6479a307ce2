/*
 * Keeps an approach as ranges into the leg list of Procedure, one for each named transition and
 * one for the final approach, and turns them into node spans only when they are read.
 */
#include "libxdata/world/Approach.h"

#include <algorithm>

namespace xdata {

void Approach::addTransition(const std::string& name, const NodeList& nodes) {
    const auto place =
        std::lower_bound(transitions.begin(), transitions.end(), name,
                         [](const Transition& transition, const std::string& n) { return transition.name < n; });
    // The search ends at the first name not below the new one, so inserting there keeps the order;
    // a known name stores no legs.
    if (place == transitions.end() || place->name != name) {
        const Range range = store(nodes);
        transitions.insert(place, {name, range});
    }
}

void Approach::addApproach(const NodeList& nodes) {
    // Legs of an earlier final approach remain in the list; only the range is replaced.
    approach = store(nodes);
}

std::shared_ptr<Fix> Approach::getStartFix() const {
    return std::dynamic_pointer_cast<Fix>(firstOf(spanOf(approach)));
}

std::shared_ptr<Runway> Approach::getRunway() const {
    for (const auto& node : spanOf(approach)) {
        if (auto runway = asRunway(node)) {
            return runway;
        }
    }
    return nullptr;
}

void Approach::iterateTransitions(const Visitor& fn) const {
    // Null when the final approach has no runway, and passed on as such.
    const auto runway = getRunway();
    for (const auto& [name, range] : transitions) {
        if (auto start = asGlobalFix(firstOf(spanOf(range)))) {
            fn(name, std::move(start), runway);
        }
    }
}

void Approach::shrinkToFit() {
    Procedure::shrinkToFit();
    transitions.shrink_to_fit();
}

std::string Approach::toDebugString() const {
    std::string text;
    for (const auto& [name, range] : transitions) {
        text += toDebugLine("Transition " + name + " connects", spanOf(range));
    }
    return text + toDebugLine("Actual approach:", spanOf(approach));
}

} // namespace xdata

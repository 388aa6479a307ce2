#include "libxdata/world/Approach.h"

namespace xdata {

void Approach::addTransition(const std::string& name, NodeList nodes) {
    transitions.try_emplace(name, std::move(nodes));
}

void Approach::addApproach(NodeList nodes) {
    approach = std::move(nodes);
}

std::shared_ptr<Fix> Approach::getStartFix() const {
    return std::dynamic_pointer_cast<Fix>(firstOf(approach));
}

std::shared_ptr<Runway> Approach::getRunway() const {
    for (const auto& node : approach) {
        if (auto runway = asRunway(node)) {
            return runway;
        }
    }
    return nullptr;
}

void Approach::iterateTransitions(const Visitor& fn) const {
    const auto runway = getRunway();
    for (const auto& [name, nodes] : transitions) {
        if (auto start = asGlobalFix(firstOf(nodes))) {
            fn(name, std::move(start), runway);
        }
    }
}

std::string Approach::toDebugString() const {
    std::string text;
    for (const auto& [name, nodes] : transitions) {
        text += toDebugLine("Transition " + name + " connects", nodes);
    }
    return text + toDebugLine("Actual approach:", approach);
}

} // namespace xdata

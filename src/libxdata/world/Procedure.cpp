#include "libxdata/world/Procedure.h"

#include <stdexcept>

namespace xdata {

void Procedure::attachRunwayTransition(std::shared_ptr<Runway> runway, NodeList nodes) {
    if (!runway) {
        throw std::runtime_error("Null runway passed to procedure " + id);
    }
    runwayTransitions.try_emplace(std::move(runway), std::move(nodes));
}

void Procedure::attachCommonRoute(std::shared_ptr<NavNode> key, NodeList nodes) {
    commonRoutes.try_emplace(std::move(key), std::move(nodes));
}

void Procedure::attachEnrouteTransitions(NodeList nodes) {
    enrouteTransitions.push_back(std::move(nodes));
}

std::string Procedure::toDebugString() const {
    std::string text;
    for (const auto& [runway, nodes] : runwayTransitions) {
        text += toDebugLine("Runway " + runway->getID() + " connects to", nodes);
    }
    for (const auto& [key, nodes] : commonRoutes) {
        text += toDebugLine("Common route " + key->getID() + " connects", nodes);
    }
    for (const auto& nodes : enrouteTransitions) {
        text += toDebugLine("Enroute transition", nodes);
    }
    return text;
}

std::string Procedure::toDebugLine(const std::string& title, const NodeList& nodes) {
    std::string line = "  " + title + " ";
    for (const auto& node : nodes) {
        line += node->getID() + ", ";
    }
    return line + "\n";
}

std::shared_ptr<NavNode> Procedure::firstOf(const NodeList& nodes) {
    return nodes.empty() ? nullptr : nodes.front();
}

std::shared_ptr<NavNode> Procedure::lastOf(const NodeList& nodes) {
    return nodes.empty() ? nullptr : nodes.back();
}

std::shared_ptr<Runway> Procedure::asRunway(const std::shared_ptr<NavNode>& node) {
    return node && node->isRunway() ? std::dynamic_pointer_cast<Runway>(node) : nullptr;
}

std::shared_ptr<Fix> Procedure::asGlobalFix(const std::shared_ptr<NavNode>& node) {
    return node && node->isGlobalFix() ? std::dynamic_pointer_cast<Fix>(node) : nullptr;
}

std::vector<std::shared_ptr<Fix>> Procedure::findEnrouteFixes(const std::shared_ptr<NavNode>& junction, EndOf innerEnd,
                                                              EndOf outerEnd) const {
    std::vector<std::shared_ptr<Fix>> fixes;
    const auto addIfGlobal = [&fixes](const std::shared_ptr<NavNode>& node) {
        if (auto fix = asGlobalFix(node)) {
            fixes.push_back(std::move(fix));
        }
    };

    bool hasTransition = false;
    for (const auto& nodes : enrouteTransitions) {
        if (innerEnd(nodes) == junction) {
            hasTransition = true;
            addIfGlobal(outerEnd(nodes));
        }
    }
    if (!hasTransition) {
        addIfGlobal(junction);
    }
    return fixes;
}

} // namespace xdata

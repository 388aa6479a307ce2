/*
 * Builds a procedure from node lists and answers questions about its parts. Every list goes
 * through store into one shared leg array, and a part keeps its offset and size there, so growing
 * or shrinking the array leaves the parts valid. Spans, and references taken from them, point into
 * the array itself and last only until its storage changes. The parts stay sorted by kind and,
 * where they have keys, by the creation of the key.
 */
#include "libxdata/world/Procedure.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace xdata {
namespace {

// Has static lifetime so that firstOf and lastOf can return a reference even for an empty span.
const std::shared_ptr<NavNode> NO_NODE;

} // namespace

void Procedure::attachRunwayTransition(std::shared_ptr<Runway> runway, const NodeList& nodes) {
    if (!runway) {
        throw std::runtime_error("Null runway passed to procedure " + id);
    }
    attachKeyed(PartKind::RUNWAY_TRANSITION, std::move(runway), nodes);
}

void Procedure::attachCommonRoute(std::shared_ptr<NavNode> key, const NodeList& nodes) {
    attachKeyed(PartKind::COMMON_ROUTE, std::move(key), nodes);
}

void Procedure::attachEnrouteTransitions(const NodeList& nodes) {
    // The last kind, so that its parts end the list.
    parts.push_back({nullptr, store(nodes), PartKind::ENROUTE_TRANSITION});
}

void Procedure::attachKeyed(PartKind kind, std::shared_ptr<NavNode> key, const NodeList& nodes) {
    const ByCreation before;
    const auto place = std::find_if(parts.begin(), parts.end(), [&](const Part& part) {
        // Stops at the first part that does not sort before the new one: a later kind, or the same
        // kind with an equal or later key. A null key counts as serial 0 and sorts first.
        return part.kind > kind || (part.kind == kind && !before(part.key, key));
    });
    // Neither key sorts before the other, so this key is already present; returning here also
    // keeps the unused list out of the legs.
    if (place != parts.end() && place->kind == kind && !before(key, place->key)) {
        return;
    }
    parts.insert(place, {std::move(key), store(nodes), kind});
}

Procedure::Range Procedure::store(const NodeList& nodes) {
    if (nodes.size() > std::numeric_limits<decltype(Range::size)>::max()) {
        throw std::runtime_error("Too many legs in procedure " + id);
    }
    const auto size = static_cast<uint16_t>(nodes.size());
    // With legs A B C, storing B C yields begin 1 and size 2 and adds nothing. An empty list
    // always matches and gets size 0.
    if (legs.size() >= size && std::equal(nodes.begin(), nodes.end(), legs.end() - size)) {
        return {static_cast<uint32_t>(legs.size() - size), size};
    }
    const Range range{static_cast<uint32_t>(legs.size()), size};
    legs.insert(legs.end(), nodes.begin(), nodes.end());
    return range;
}

void Procedure::shrinkToFit() {
    legs.shrink_to_fit();
    parts.shrink_to_fit();
}

const Procedure::Part* Procedure::findPart(PartKind kind, const std::shared_ptr<NavNode>& key) const {
    for (const Part& part : parts) {
        if (part.kind == kind && part.key == key) {
            // Points into the parts, so a later attach may invalidate it.
            return &part;
        }
    }
    return nullptr;
}

std::string Procedure::toDebugString() const {
    std::string text;
    forEachPart(PartKind::RUNWAY_TRANSITION, [&](const auto& runway, NodeSpan nodes) {
        text += toDebugLine("Runway " + runway->getID() + " connects to", nodes);
    });
    forEachPart(PartKind::COMMON_ROUTE, [&](const auto& key, NodeSpan nodes) {
        text += toDebugLine("Common route " + key->getID() + " connects", nodes);
    });
    forEachPart(PartKind::ENROUTE_TRANSITION,
                [&](const auto&, NodeSpan nodes) { text += toDebugLine("Enroute transition", nodes); });
    return text;
}

std::string Procedure::toDebugLine(const std::string& title, NodeSpan nodes) {
    std::string line = "  " + title + " ";
    for (const auto& node : nodes) {
        line += node->getID() + ", ";
    }
    return line + "\n";
}

const std::shared_ptr<NavNode>& Procedure::firstOf(NodeSpan nodes) {
    return nodes.empty() ? NO_NODE : *nodes.begin();
}

const std::shared_ptr<NavNode>& Procedure::lastOf(NodeSpan nodes) {
    return nodes.empty() ? NO_NODE : *(nodes.end() - 1);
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
    forEachPart(PartKind::ENROUTE_TRANSITION, [&](const auto&, NodeSpan nodes) {
        if (innerEnd(nodes) == junction) {
            // Set even when the outer end is no global fix; the junction is then not used in its
            // place, and the result can be empty.
            hasTransition = true;
            addIfGlobal(outerEnd(nodes));
        }
    });
    if (!hasTransition) {
        addIfGlobal(junction);
    }
    return fixes;
}

} // namespace xdata

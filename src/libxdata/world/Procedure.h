// An instrument procedure as an edge of the graph, with its legs grouped into transitions and routes.
#pragma once

#include "libxdata/world/NavEdge.h"
#include "libxdata/world/Runway.h"

#include <cstdint>

namespace xdata {

using NodeList = std::vector<std::shared_ptr<NavNode>>;

// A node list kept inside a procedure.
class NodeSpan {
public:
    using Iterator = const std::shared_ptr<NavNode>*;

    NodeSpan() = default;
    NodeSpan(Iterator first, size_t size) : first(first), count(size) {}

    Iterator begin() const { return first; }
    Iterator end() const { return first + count; }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }

private:
    Iterator first = nullptr;
    size_t count = 0;
};

class Procedure : public NavEdge {
public:
    explicit Procedure(const std::string& id) : id(id) {}

    const std::string& getID() const override { return id; }
    bool supportsLevel(AirwayLevel) const override { return true; }
    bool isProcedure() const override { return true; }
    virtual std::string toDebugString() const;

    // The first list attached under a runway or key stays.
    void attachRunwayTransition(std::shared_ptr<Runway> runway, const NodeList& nodes);
    void attachCommonRoute(std::shared_ptr<NavNode> key, const NodeList& nodes);
    void attachEnrouteTransitions(const NodeList& nodes);

    // Makes room for that many legs in all, so that a procedure built in one go takes one block for them.
    void reserveLegs(size_t count) { legs.reserve(count); }

    // Gives back the room that the lists grew beyond their content, once the procedure is complete.
    virtual void shrinkToFit();

protected:
    // A stretch of the legs.
    struct Range {
        uint32_t begin = 0;
        uint16_t size = 0;
    };

    enum class PartKind : uint8_t { RUNWAY_TRANSITION, COMMON_ROUTE, ENROUTE_TRANSITION };

    // Keyed parts are ordered by their key's creation and unique; enroute transitions keep the order attached.
    // The stretch lies in the part itself, which keeps the part at three words.
    struct Part {
        Part(std::shared_ptr<NavNode> key, Range range, PartKind kind)
            : key(std::move(key)), begin(range.begin), size(range.size), kind(kind) {}
        Range getRange() const { return {begin, size}; }

        std::shared_ptr<NavNode> key;
        uint32_t begin;
        uint16_t size;
        PartKind kind;
    };

    // These give an empty pointer where there is no such node.
    static const std::shared_ptr<NavNode>& firstOf(NodeSpan nodes);
    static const std::shared_ptr<NavNode>& lastOf(NodeSpan nodes);
    static std::shared_ptr<Runway> asRunway(const std::shared_ptr<NavNode>& node);
    static std::shared_ptr<Fix> asGlobalFix(const std::shared_ptr<NavNode>& node);

    // The global fixes where the procedure meets the airways: the outer ends of the enroute
    // transitions whose inner end is the junction or, without such transitions, the junction itself.
    using EndOf = const std::shared_ptr<NavNode>& (*)(NodeSpan);
    std::vector<std::shared_ptr<Fix>> findEnrouteFixes(const std::shared_ptr<NavNode>& junction, EndOf innerEnd,
                                                       EndOf outerEnd) const;

    static std::string toDebugLine(const std::string& title, NodeSpan nodes);

    // Stores the nodes, or finds them at the end of the legs: one list is often attached to every runway.
    // Throws for a list too long to be a procedure's.
    Range store(const NodeList& nodes);
    NodeSpan spanOf(Range range) const { return {legs.data() + range.begin, range.size}; }

    // The parts of a kind in their order.
    template <typename Fn>
    void forEachPart(PartKind kind, Fn fn) const {
        for (const Part& part : parts) {
            if (part.kind == kind) {
                fn(part.key, spanOf(part.getRange()));
            }
        }
    }

    // The list of the part under the key, if there is one.
    const Part* findPart(PartKind kind, const std::shared_ptr<NavNode>& key) const;

private:
    void attachKeyed(PartKind kind, std::shared_ptr<NavNode> key, const NodeList& nodes);

    std::string id;
    // Every list of the procedure, one after the other.
    NodeList legs;
    std::vector<Part> parts;
};

} // namespace xdata

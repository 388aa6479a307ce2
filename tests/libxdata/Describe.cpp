/*
 * Turns navigation data into plain text, so that a test can compare a whole airport, fix or world
 * with one expected string. The overloads build on each other: the world calls those for airports
 * and fixes, which call those for runways, radio aids and locations. Parts that are absent leave
 * no trace in the text.
 */
#include "Describe.h"

#include <cmath>

namespace test {
namespace {

// Shared by NDB, VOR, ILS and DME, which pass here as their common base; what is special to each
// is added by the caller.
std::string describe(const xdata::RadioNavaid& navaid) {
    const auto& frequency = navaid.getFrequency();
    return fields(frequency.getFrequencyString(true), frequency.getDescription(), navaid.getRange());
}

std::string describe(const xdata::Runway& runway) {
    const auto ils = runway.getILSData();
    // The length is rounded to whole units, so expected texts need no fractions; the width is
    // given as it is.
    return fields(runway.getID(), runway.getSurfaceTypeDescription(), runway.getWidth(),
                  std::round(runway.getLength())) +
           (ils ? " ILS " + ils->getID() : "");
}

} // namespace

// Gives the message of a std::exception, or an empty text if nothing was thrown. Anything else
// that is thrown passes through.
std::string errorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

std::string describe(const xdata::Location& location) {
    return fields(location.latitude) + "," + fields(location.longitude);
}

std::string describe(const xdata::Fix& fix) {
    std::string text = fix.getID() + " " + describe(fix.getLocation());
    // A fix can carry several aids at once; each present one adds its own bracketed part, in this
    // fixed order.
    if (const auto ndb = fix.getNDB()) {
        text += " NDB(" + describe(*ndb) + ")";
    }
    if (const auto vor = fix.getVOR()) {
        text += " VOR(" + fields(describe(*vor), vor->getBearing()) + ")";
    }
    if (const auto ils = fix.getILSLocalizer()) {
        text += (ils->isLocalizerOnly() ? " LOC(" : " ILS(") +
                fields(describe(*ils), ils->getRunwayHeading(), ils->getRunwayHeadingMagnetic()) + ")";
    }
    if (const auto dme = fix.getDME()) {
        text += " DME(" + fields(describe(*dme), dme->isPaired() ? "paired" : "single") + ")";
    }
    if (const auto user = fix.getUserFix()) {
        text += " user(" + fields(static_cast<int>(user->getType()), user->getName()) + ")";
    }
    return text;
}

Lines describe(const xdata::Airport& airport) {
    Lines lines{fields(airport.getID(), airport.getName(), airport.getElevation(), describe(airport.getLocation()))};
    int kind = 0;
    // The labels must follow the order of the ATCFrequency values from zero, because kind counts
    // along with them: TWR stands for value 4.
    for (const char* label : {"RECORDED", "UNICOM", "CLD", "GND", "TWR", "APP", "DEP"}) {
        for (const auto& frequency : airport.getATCFrequencies(static_cast<xdata::Airport::ATCFrequency>(kind))) {
            lines.push_back(fields(label, frequency.getFrequencyString(false), frequency.getDescription()));
        }
        // Advances even when the airport has no frequency of this kind, or later labels would
        // shift.
        kind++;
    }
    airport.forEachRunway([&](const auto& runway) { lines.push_back(describe(*runway)); });
    airport.forEachRunwayPair([&](const auto& a, const auto& b) { lines.push_back(a->getID() + "/" + b->getID()); });
    if (!airport.getMetarString().empty()) {
        lines.push_back(fields(airport.getMetarTimestamp(), airport.getMetarString()));
    }
    return lines;
}

std::string describeConnections(const xdata::NavNode& node) {
    std::string text;
    for (const auto& [edge, target] : node.getConnections()) {
        text += (text.empty() ? "" : " ") + edge->getID() + ">" + target->getID();
    }
    return text;
}

std::string describe(const xdata::World& world) {
    // Sorts by identifier, so the text does not depend on the order of the visit, and keeps nodes
    // that share one. The pointers refer to nodes of the world, which must outlive the map.
    std::multimap<std::string, const xdata::NavNode*> nodes;
    // From the north-west corner to the south-east one, which covers the whole globe.
    world.visitNodes({90, -180}, {-90, 180}, [&](const xdata::NavNode& node) { nodes.emplace(node.getID(), &node); });

    std::string text;
    for (const auto& [id, node] : nodes) {
        const auto* airport = dynamic_cast<const xdata::Airport*>(node);
        // A node that is neither an airport nor a fix makes the cast to a reference throw
        // std::bad_cast, so it cannot go unnoticed.
        Lines lines = airport ? describe(*airport) : Lines{describe(dynamic_cast<const xdata::Fix&>(*node))};
        if (!node->getConnections().empty()) {
            lines.push_back(describeConnections(*node));
        }
        for (size_t i = 0; i < lines.size(); i++) {
            // The first line of a node stands at the margin and the others are indented, which
            // shows where the next node begins.
            text += (i == 0 ? "" : "    ") + lines[i] + "\n";
        }
    }
    return text;
}

} // namespace test

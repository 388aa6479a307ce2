#include "TestGraph.h"

#include "libxdata/world/Airway.h"
#include "libxdata/world/Fix.h"
#include "libxdata/world/Procedure.h"

#include <sstream>

namespace test {
namespace {

using namespace xdata;

std::string describeWalk(const Route& route, void (Route::*walk)(const Route::RouteIterator&) const) {
    Legs legs;
    (route.*walk)([&legs](auto via, auto to) { legs.push_back({via, to}); });
    return describe(legs);
}

} // namespace

TestGraph::TestGraph(const std::vector<Node>& nodes, const std::vector<std::string>& paths) {
    const auto region = std::make_shared<Region>("XX");
    for (const Node& node : nodes) {
        nodesByID[node.id] = std::make_shared<Fix>(region, node.id, Location(node.latitude, node.longitude));
    }
    for (const std::string& path : paths) {
        addPath(path);
    }
}

TestGraph::~TestGraph() {
    for (auto& [id, node] : nodesByID) {
        node->disconnect();
    }
}

void TestGraph::addPath(const std::string& path) {
    std::istringstream words(path);
    std::string from, edge, to;
    for (words >> from; words >> edge >> to; from = to) {
        nodesByID.at(from)->connectTo(findOrCreateEdge(edge), nodesByID.at(to));
    }
}

std::shared_ptr<NavEdge> TestGraph::findOrCreateEdge(const std::string& name) {
    std::shared_ptr<NavEdge>& edge = edgesByName[name];
    if (!edge && name.front() == 'S') {
        edge = std::make_shared<Procedure>(name);
    } else if (!edge) {
        edge = std::make_shared<Airway>(name, name.front() == 'U' ? AirwayLevel::UPPER : AirwayLevel::LOWER);
    }
    return edge;
}

std::string describe(const Legs& legs) {
    std::string text;
    for (const auto& leg : legs) {
        text += (text.empty() ? "" : " ") + (leg.via ? leg.via->getID() : "-") + " " + leg.to->getID();
    }
    return text;
}

std::string describeFull(const Route& route) {
    return describeWalk(route, &Route::iterateRoute);
}

std::string describeShort(const Route& route) {
    return describeWalk(route, &Route::iterateRouteShort);
}

} // namespace test

#include "libxdata/world/loaders/CIFPLoader.h"

#include "libxdata/parsers/CIFPParser.h"
#include "libxdata/world/loaders/RecordAcceptor.h"

namespace xdata {
namespace {

// What follows the prefix "RW", if the text has it.
std::optional<std::string> runwayNameOf(const std::string& text) {
    constexpr std::string_view PREFIX = "RW";
    if (text.compare(0, PREFIX.size(), PREFIX) != 0) {
        return std::nullopt;
    }
    return text.substr(PREFIX.size());
}

// Section D holds the VHF navaids, DB the enroute NDBs and PN the terminal NDBs.
FixKind kindOf(const CIFPData::FixInRegion& fix) {
    const std::string_view section = fix.sectionCode;
    const std::string_view subsection = fix.subsectionCode;
    if (section == "D") {
        return subsection == "B" ? FixKind::NDB : FixKind::VHF_NAVAID;
    }
    return section == "P" && subsection == "N" ? FixKind::NDB : FixKind::WAYPOINT;
}

} // namespace

void CIFPLoader::load(const AirportPtr& airport, const std::string& file) {
    apply(airport, read(file));
}

std::vector<CIFPData> CIFPLoader::read(const std::string& file) {
    std::vector<CIFPData> records;
    CIFPParser parser(file);
    parser.setAcceptor([&records](CIFPData& record) { records.push_back(std::move(record)); });
    parser.loadCIFP();
    return records;
}

void CIFPLoader::apply(const AirportPtr& airport, const std::vector<CIFPData>& records) {
    const auto accept = makeRecordAcceptor(*world, "CIFP error in", &CIFPData::id,
                                           [&](const CIFPData& record) { onProcedureLoaded(airport, record); });
    for (const CIFPData& record : records) {
        accept(record);
    }
}

void CIFPLoader::onProcedureLoaded(const AirportPtr& airport, const CIFPData& record) {
    switch (record.type) {
    case ProcedureType::SID:
        loadSID(airport, record);
        break;
    case ProcedureType::STAR:
        loadSTAR(airport, record);
        break;
    case ProcedureType::APPROACH:
        loadApproach(airport, record);
        break;
    case ProcedureType::NONE:
        break;
    }
}

void CIFPLoader::loadSID(const AirportPtr& airport, const CIFPData& record) {
    const auto sid = std::make_shared<SID>(record.id);
    loadRunwayTransition(record, *sid, airport);
    loadCommonRoutes(record, *sid, airport);
    loadEnroute(record, *sid, airport);

    airport->addSID(sid);
    sid->iterate([&](const auto&, const std::shared_ptr<Fix>& exit) { airport->connectTo(sid, exit); });
}

void CIFPLoader::loadSTAR(const AirportPtr& airport, const CIFPData& record) {
    const auto star = std::make_shared<STAR>(record.id);
    loadEnroute(record, *star, airport);
    loadCommonRoutes(record, *star, airport);
    loadRunwayTransition(record, *star, airport);

    airport->addSTAR(star);
    star->iterate(
        [&](const auto&, const std::shared_ptr<Fix>& entry, const auto&) { entry->connectTo(star, airport); });
}

void CIFPLoader::loadApproach(const AirportPtr& airport, const CIFPData& record) {
    const auto approach = std::make_shared<Approach>(record.id);
    loadApproachTransitions(record, *approach, airport);
    loadApproaches(record, *approach, airport);

    airport->addApproach(approach);
    if (const auto start = approach->getStartFix(); start && start->isGlobalFix()) {
        start->connectTo(approach, airport);
    }
    approach->iterateTransitions(
        [&](const auto&, const std::shared_ptr<Fix>& start, const auto&) { start->connectTo(approach, airport); });
}

void CIFPLoader::loadRunwayTransition(const CIFPData& record, Procedure& procedure, const AirportPtr& airport) {
    for (const auto& [runways, transition] : record.runwayTransitions) {
        const NodeList nodes = convertFixes(airport, transition.fixes);
        forEveryMatchingRunway(runways, airport,
                               [&](auto runway) { procedure.attachRunwayTransition(std::move(runway), nodes); });
    }
}

void CIFPLoader::loadCommonRoutes(const CIFPData& record, Procedure& procedure, const AirportPtr& airport) {
    for (const auto& [runways, route] : record.commonRoutes) {
        const NodeList nodes = convertFixes(airport, route.fixes);
        if (!runways.empty()) {
            forEveryMatchingRunway(runways, airport,
                                   [&](auto runway) { procedure.attachCommonRoute(std::move(runway), nodes); });
        } else if (!nodes.empty()) {
            procedure.attachCommonRoute(nodes.front(), nodes);
        }
    }
}

void CIFPLoader::loadEnroute(const CIFPData& record, Procedure& procedure, const AirportPtr& airport) {
    for (const auto& [name, transition] : record.enrouteTransitions) {
        if (NodeList nodes = convertFixes(airport, transition.fixes); !nodes.empty()) {
            procedure.attachEnrouteTransitions(std::move(nodes));
        }
    }
}

void CIFPLoader::loadApproachTransitions(const CIFPData& record, Approach& approach, const AirportPtr& airport) {
    for (const auto& [name, transition] : record.approachTransitions) {
        if (NodeList nodes = convertFixes(airport, transition.fixes); !nodes.empty()) {
            approach.addTransition(name, std::move(nodes));
        }
    }
}

void CIFPLoader::loadApproaches(const CIFPData& record, Approach& approach, const AirportPtr& airport) {
    approach.addApproach(convertFixes(airport, record.approach));
}

NodeList CIFPLoader::convertFixes(const AirportPtr& airport, const std::vector<CIFPData::FixInRegion>& fixes) const {
    NodeList nodes;
    nodes.reserve(fixes.size());
    for (const auto& fix : fixes) {
        auto node = findNode(airport, fix);
        if (!node) {
            break;
        }
        nodes.push_back(std::move(node));
    }
    return nodes;
}

std::shared_ptr<NavNode> CIFPLoader::findNode(const AirportPtr& airport, const CIFPData::FixInRegion& fix) const {
    // Airways choose by kind too; otherwise a departure could end at the NDB while the airway begins at the VOR.
    if (auto global = world->findFixByRegionAndID(fix.region, fix.id, kindOf(fix))) {
        return global;
    }
    if (auto terminal = airport->getTerminalFix(fix.id)) {
        return terminal;
    }
    if (fix.id == airport->getID()) {
        return airport;
    }
    if (const auto name = runwayNameOf(fix.id)) {
        return airport->getRunwayByName(*name);
    }
    throw std::runtime_error("Couldn't find fix " + fix.id + " for " + airport->getID());
}

void CIFPLoader::forEveryMatchingRunway(const std::string& runways, const AirportPtr& airport,
                                        const std::function<void(std::shared_ptr<Runway>)>& fn) {
    if (runways == "ALL") {
        airport->forEachRunway(fn);
        return;
    }
    const auto name = runwayNameOf(runways);
    if (!name) {
        throw std::runtime_error("Runway spec invalid: " + airport->getID() + ", RW: " + runways);
    }
    if (name->empty()) {
        return;
    }

    if (name->back() == 'B') {
        airport->forEachRunway([&](const std::shared_ptr<Runway>& runway) {
            if (runway->getID().substr(0, 2) == name->substr(0, 2)) {
                fn(runway);
            }
        });
    } else if (auto runway = airport->getRunwayByName(*name)) {
        fn(std::move(runway));
    }
}

} // namespace xdata

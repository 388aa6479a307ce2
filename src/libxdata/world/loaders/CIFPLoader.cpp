/*
 * Resolves the fix names in an airport's procedure records to nodes and builds SIDs, STARs and
 * approaches from them. prepare parses the file, registers each procedure on the airport and
 * collects the fixes that must link to it; apply then makes those links. SIDs are finished within
 * prepare, as their links start at the airport itself, while the links of STARs and approaches
 * start at fixes that other airports use too. A record that fails becomes a warning, which apply
 * logs at its place in the file's order.
 */
#include "libxdata/world/loaders/CIFPLoader.h"

#include "libxdata/parsers/CIFPParser.h"
#include "libxdata/world/loaders/RecordAcceptor.h"
#include "platform/Logger.h"

namespace xdata {
namespace {

// What follows the prefix "RW", if the text has it.
std::optional<std::string> runwayNameOf(const std::string& text) {
    constexpr std::string_view PREFIX = "RW";
    // "RW27L" gives "27L", a bare "RW" gives an empty name, and "R" or an empty text gives none.
    if (text.compare(0, PREFIX.size(), PREFIX) != 0) {
        return std::nullopt;
    }
    return text.substr(PREFIX.size());
}

// Section D holds the VHF navaids, DB the enroute NDBs and PN the terminal NDBs.
FixKind kindOf(const CIFPData::FixInRegion& fix) {
    const std::string_view section = fix.sectionCode;
    const std::string_view subsection = fix.subsectionCode;
    // Within section D, every subsection other than B counts as a VHF navaid; whatever matches
    // neither section is looked up as a waypoint.
    if (section == "D") {
        return subsection == "B" ? FixKind::NDB : FixKind::VHF_NAVAID;
    }
    return section == "P" && subsection == "N" ? FixKind::NDB : FixKind::WAYPOINT;
}

// An upper bound of the legs that the record's procedure keeps.
size_t countReferences(const CIFPData& record) {
    size_t count = record.approach.size();
    const auto add = [&count](const auto& parts) {
        for (const auto& [key, part] : parts) {
            count += part.fixes.size();
        }
    };
    add(record.runwayTransitions);
    add(record.commonRoutes);
    add(record.enrouteTransitions);
    add(record.approachTransitions);
    return count;
}

} // namespace

void CIFPLoader::load(const AirportPtr& airport, const std::string& file) {
    apply(airport, prepare(airport, file));
}

CIFPLoader::Prepared CIFPLoader::prepare(const AirportPtr& airport, const std::string& file) const {
    Prepared prepared;
    std::vector<std::shared_ptr<Fix>> links;
    bool cancelled = false;
    CIFPParser parser(file);
    parser.setAcceptor([&](const CIFPData& record) {
        // Applying stops after the first procedure that it finds the flag set after.
        if (cancelled) {
            return;
        }
        // Each record handled gets an entry, even one that fails, so that warnings keep their
        // place among the procedures.
        Prepared::Entry& entry = prepared.entries.emplace_back();
        try {
            links.clear();
            prepareProcedure(airport, record, entry, links);
        } catch (const std::exception& e) {
            // The entry may be half filled when the exception arrives. Resetting it and the links
            // leaves a count of 0, so apply connects nothing for it.
            entry = {};
            entry.warning = "CIFP error in " + record.id + ": " + e.what();
            links.clear();
        }
        // The count is what divides the flat list again: with counts of 2, 0 and 3, the entries
        // own links 0 to 1, none, and 2 to 4.
        entry.linkCount = links.size();
        for (const auto& fix : links) {
            prepared.links.push_back(fix.get());
        }
        // Checked after the record, so the first procedure is prepared even if the flag was set
        // beforehand. The parser still runs to its end, but later records are ignored.
        cancelled = world->shouldCancelLoading();
    });
    parser.loadCIFP();
    return prepared;
}

// Expects the airport that was given to prepare, and a world that still holds the fixes, since the
// links are raw pointers.
void CIFPLoader::apply(const AirportPtr& airport, const Prepared& prepared) {
    auto link = prepared.links.begin();
    for (const Prepared::Entry& entry : prepared.entries) {
        if (entry.warning) {
            logger::warn("%s", entry.warning->c_str());
        }
        // The iterator is never reset between entries, so each must consume exactly its own count.
        // A SID's entry has no procedure, but its count of 0 keeps the loop from using it.
        for (size_t i = 0; i < entry.linkCount; i++) {
            (*link++)->connectTo(entry.procedure, airport);
        }
        throwIfCancelled(*world);
    }
}

void CIFPLoader::prepareProcedure(const AirportPtr& airport, const CIFPData& record, Prepared::Entry& entry,
                                  std::vector<std::shared_ptr<Fix>>& links) const {
    // Everything that can fail comes before the procedure is registered or connected.
    switch (record.type) {
    case ProcedureType::SID: {
        const auto sid = prepareSID(airport, record, links);
        airport->addSID(sid);
        // These links change only the airport, so they need not wait for apply. Clearing the list
        // afterwards drops the moved-from pointers and makes the entry's count 0.
        for (auto& exit : links) {
            airport->connectTo(sid, std::move(exit));
        }
        links.clear();
        break;
    }
    case ProcedureType::STAR: {
        const auto star = prepareSTAR(airport, record, links);
        airport->addSTAR(star);
        entry.procedure = star;
        break;
    }
    case ProcedureType::APPROACH: {
        const auto approach = prepareApproach(airport, record, links);
        airport->addApproach(approach);
        entry.procedure = approach;
        break;
    }
    case ProcedureType::NONE:
        break;
    }
}

std::shared_ptr<SID> CIFPLoader::prepareSID(const AirportPtr& airport, const CIFPData& record,
                                            std::vector<std::shared_ptr<Fix>>& links) const {
    const auto sid = std::make_shared<SID>(record.id);
    // The count is taken before the fixes are resolved and can be too high, as a list may end
    // early; shrinkToFit gives back the excess once all parts are attached.
    sid->reserveLegs(countReferences(record));
    loadRunwayTransition(record, *sid, airport);
    loadCommonRoutes(record, *sid, airport);
    loadEnroute(record, *sid, airport);
    sid->shrinkToFit();
    sid->iterate([&](const auto&, std::shared_ptr<Fix> exit) { links.push_back(std::move(exit)); });
    return sid;
}

std::shared_ptr<STAR> CIFPLoader::prepareSTAR(const AirportPtr& airport, const CIFPData& record,
                                              std::vector<std::shared_ptr<Fix>>& links) const {
    const auto star = std::make_shared<STAR>(record.id);
    star->reserveLegs(countReferences(record));
    // The parts are loaded in the order they are flown, from enroute to runway, the reverse of
    // prepareSID.
    loadEnroute(record, *star, airport);
    loadCommonRoutes(record, *star, airport);
    loadRunwayTransition(record, *star, airport);
    star->shrinkToFit();
    star->iterate([&](const auto&, std::shared_ptr<Fix> entry, const auto&) { links.push_back(std::move(entry)); });
    return star;
}

std::shared_ptr<Approach> CIFPLoader::prepareApproach(const AirportPtr& airport, const CIFPData& record,
                                                      std::vector<std::shared_ptr<Fix>>& links) const {
    const auto approach = std::make_shared<Approach>(record.id);
    approach->reserveLegs(countReferences(record));
    loadApproachTransitions(record, *approach, airport);
    loadApproaches(record, *approach, airport);
    approach->shrinkToFit();
    // An approach may have no start fix, or one that is not global; neither gets a link.
    if (auto start = approach->getStartFix(); start && start->isGlobalFix()) {
        links.push_back(std::move(start));
    }
    approach->iterateTransitions(
        [&](const auto&, std::shared_ptr<Fix> start, const auto&) { links.push_back(std::move(start)); });
    return approach;
}

void CIFPLoader::loadRunwayTransition(const CIFPData& record, Procedure& procedure, const AirportPtr& airport) const {
    for (const auto& [runways, transition] : record.runwayTransitions) {
        // Fixes are resolved once for all matching runways, and before any is matched, so an
        // unknown fix drops the procedure even if no runway fits.
        const NodeList nodes = convertFixes(airport, transition.fixes);
        forEveryMatchingRunway(runways, airport,
                               [&](auto runway) { procedure.attachRunwayTransition(std::move(runway), nodes); });
    }
}

void CIFPLoader::loadCommonRoutes(const CIFPData& record, Procedure& procedure, const AirportPtr& airport) const {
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

void CIFPLoader::loadEnroute(const CIFPData& record, Procedure& procedure, const AirportPtr& airport) const {
    for (const auto& [name, transition] : record.enrouteTransitions) {
        // The list is empty if the record has no fixes or if its first one is a runway that the
        // airport lacks.
        if (NodeList nodes = convertFixes(airport, transition.fixes); !nodes.empty()) {
            procedure.attachEnrouteTransitions(std::move(nodes));
        }
    }
}

void CIFPLoader::loadApproachTransitions(const CIFPData& record, Approach& approach, const AirportPtr& airport) const {
    for (const auto& [name, transition] : record.approachTransitions) {
        if (NodeList nodes = convertFixes(airport, transition.fixes); !nodes.empty()) {
            approach.addTransition(name, std::move(nodes));
        }
    }
}

void CIFPLoader::loadApproaches(const CIFPData& record, Approach& approach, const AirportPtr& airport) const {
    approach.addApproach(convertFixes(airport, record.approach));
}

NodeList CIFPLoader::convertFixes(const AirportPtr& airport, const std::vector<CIFPData::FixInRegion>& fixes) const {
    NodeList nodes;
    nodes.reserve(fixes.size());
    for (const auto& fix : fixes) {
        // A null node cuts the list short: with RW09 missing, the fixes A, B, RW09, C become A, B.
        // An exception from findNode instead leaves convertFixes and drops the whole procedure.
        auto node = findNode(airport, fix);
        if (!node) {
            break;
        }
        nodes.push_back(std::move(node));
    }
    return nodes;
}

// The order decides when names collide: a global fix of the right kind comes before the airport's
// own terminal fix, then the airport itself, then its runways. A name in runway form ends the
// search even if no such runway exists.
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
    // A bare "RW" selects no runway and is not an error, unlike a text without the prefix.
    if (name->empty()) {
        return;
    }

    // "RW27B" compares only the first two characters, so it selects 27L, 27C and 27R, and also a
    // plain 27.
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

/*
 * Turns airway segments into connections between fixes that the world already holds, so the fixes
 * must be loaded first. Records are parsed into a ParsedFile, their ends are looked up, and
 * connect then links them one at a time.
 */
#include "libxdata/world/loaders/AirwayLoader.h"

#include "libxdata/world/loaders/RecordAcceptor.h"

namespace xdata {

void AirwayLoader::load(const std::string& path) {
    apply(read(path));
}

ParsedFile<AirwayData> AirwayLoader::read(const std::string& path) {
    AirwayParser parser(path);
    return parseWholeFile<AirwayData>(parser, &AirwayParser::loadAirways);
}

void AirwayLoader::apply(const ParsedFile<AirwayData>& file, unsigned threads) {
    // Looking up leaves the world as it is; connecting changes only the fixes' connections and the airways.
    acceptLookedUp(
        *world, "Can't parse airway", &AirwayData::name, file, threads,
        [this](const AirwayData& record) { return findEnds(record); },
        [this](const AirwayData& record, const Ends& ends) { connect(record, ends); });
}

void AirwayLoader::onAirwayLoaded(const AirwayData& record) {
    connect(record, findEnds(record));
}

AirwayLoader::Ends AirwayLoader::findEnds(const AirwayData& record) const {
    return {world->findFixByRegionAndID(record.beginRegion, record.beginIdent, record.beginKind),
            world->findFixByRegionAndID(record.endRegion, record.endIdent, record.endKind)};
}

void AirwayLoader::connect(const AirwayData& record, const Ends& ends) {
    // A segment with an unknown end is skipped silently, before its level is checked.
    if (!ends.begin || !ends.end) {
        return;
    }
    if (record.level != AirwayLevel::UPPER && record.level != AirwayLevel::LOWER) {
        throw std::runtime_error("Invalid airway level");
    }

    // Name and level together identify an airway, so a change in either one needs a new lookup.
    if (!lastAirway || lastAirway->getLevel() != record.level || lastAirway->getID() != record.name) {
        lastAirway = world->findOrCreateAirway(record.name, record.level);
    }
    const auto& airway = lastAirway;
    // A segment without a restriction passes both checks and is connected both ways; FORWARD
    // leaves only begin to end, BACKWARD only end to begin.
    if (record.direction != DirectionalRestriction::BACKWARD) {
        ends.begin->connectTo(airway, ends.end);
    }
    if (record.direction != DirectionalRestriction::FORWARD) {
        ends.end->connectTo(airway, ends.begin);
    }
}

} // namespace xdata

/*
 * Sorts parsed fixes into the world or onto their airports. Airports must be loaded first, or
 * their terminal fixes are dropped.
 */
#include "libxdata/world/loaders/FixLoader.h"

#include "libxdata/world/loaders/RecordAcceptor.h"

namespace xdata {
void FixLoader::load(const std::string& path) {
    apply(read(path));
}

ParsedFile<FixData> FixLoader::read(const std::string& path) {
    FixParser parser(path);
    return parseWholeFile<FixData>(parser, &FixParser::loadFixes);
}

void FixLoader::apply(const ParsedFile<FixData>& file) {
    // Reserves for all records, terminal ones included, so the number is an upper bound for the
    // global fixes.
    world->reserveFixes(file.records.size());
    acceptWholeFile(*world, "Can't parse fix", &FixData::ident, file,
                    [this](const FixData& record) { onFixLoaded(record); });
}

void FixLoader::onFixLoaded(const FixData& record) {
    auto fix = makeFix(record);
    if (record.terminalArea == "ENRT") {
        world->addFix(std::move(fix));
    } else {
        // A failed lookup is remembered as well: all consecutive fixes of an unknown airport are
        // dropped after a single search.
        if (record.terminalArea != lastTerminalArea) {
            lastTerminalArea = record.terminalArea;
            lastAirport = world->findAirportByID(record.terminalArea);
        }
        if (lastAirport) {
            lastAirport->addTerminalFix(fix);
        }
    }
}

std::shared_ptr<Fix> FixLoader::makeFix(const FixData& record) {
    if (!lastRegion || lastRegion->getId() != record.region) {
        lastRegion = world->findOrCreateRegion(record.region);
    }
    return std::make_shared<Fix>(lastRegion, record.ident, Location(record.latitude, record.longitude));
}

} // namespace xdata

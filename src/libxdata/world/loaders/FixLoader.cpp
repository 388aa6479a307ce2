#include "libxdata/world/loaders/FixLoader.h"

#include "libxdata/world/loaders/RecordAcceptor.h"

namespace xdata {

void FixLoader::load(const std::string& path) {
    FixParser parser(path);
    parser.setAcceptor(makeRecordAcceptor(*world, "Can't parse fix", &FixData::ident,
                                          [this](const FixData& record) { onFixLoaded(record); }));
    parser.loadFixes();
}

void FixLoader::onFixLoaded(const FixData& record) {
    if (record.terminalArea == "ENRT") {
        loadEnrouteFix(record);
    } else {
        loadTerminalFix(record);
    }
}

void FixLoader::loadEnrouteFix(const FixData& record) {
    world->addFix(makeFix(record));
}

void FixLoader::loadTerminalFix(const FixData& record) {
    const auto fix = makeFix(record);
    if (const auto airport = world->findAirportByID(record.terminalArea)) {
        airport->addTerminalFix(fix);
    }
}

std::shared_ptr<Fix> FixLoader::makeFix(const FixData& record) {
    return std::make_shared<Fix>(world->findOrCreateRegion(record.region), record.ident,
                                 Location(record.latitude, record.longitude));
}

} // namespace xdata

#include "libxdata/world/loaders/AirwayLoader.h"

#include "libxdata/world/loaders/RecordAcceptor.h"

namespace xdata {

void AirwayLoader::load(const std::string& path) {
    AirwayParser parser(path);
    parser.setAcceptor(makeRecordAcceptor(*world, "Can't parse airway", &AirwayData::name,
                                          [this](const AirwayData& record) { onAirwayLoaded(record); }));
    parser.loadAirways();
}

void AirwayLoader::onAirwayLoaded(const AirwayData& record) {
    const auto begin = world->findFixByRegionAndID(record.beginRegion, record.beginIdent, record.beginKind);
    const auto end = world->findFixByRegionAndID(record.endRegion, record.endIdent, record.endKind);
    if (!begin || !end) {
        return;
    }
    if (record.level != AirwayLevel::UPPER && record.level != AirwayLevel::LOWER) {
        throw std::runtime_error("Invalid airway level");
    }

    const auto airway = world->findOrCreateAirway(record.name, record.level);
    if (record.direction != DirectionalRestriction::BACKWARD) {
        begin->connectTo(airway, end);
    }
    if (record.direction != DirectionalRestriction::FORWARD) {
        end->connectTo(airway, begin);
    }
}

} // namespace xdata

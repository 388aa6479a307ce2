/*
 * Passes each parsed weather report to the airport with its ICAO code, so airports must be loaded
 * first.
 */
#include "libxdata/world/loaders/MetarLoader.h"

#include "libxdata/world/loaders/RecordAcceptor.h"

namespace xdata {

void MetarLoader::load(const std::string& path) {
    MetarParser parser(path);
    parser.setAcceptor(makeRecordAcceptor(*world, "Can't parse METAR for", &MetarData::icao,
                                          [this](const MetarData& record) { onMetarLoaded(record); }));
    parser.loadMetar();
}

void MetarLoader::onMetarLoaded(const MetarData& record) {
    // Reports for airports that the world lacks are ignored. A later report for the same airport
    // is set over the earlier one.
    if (const auto airport = world->findAirportByID(record.icao)) {
        airport->setCurrentMetar(record.timestamp, record.metar);
    }
}

} // namespace xdata

/*
 * Turns airport records into the world's airports, runways and heliports. A file is read whole by
 * one parser or, when it is large and threads allow, cut into byte ranges that are parsed in
 * parallel. Either way the records pass one by one, in file order, through the same acceptor to
 * onAirportLoaded. That order matters, because the first record of an ID builds the airport and
 * later ones can only replace transparent runway surfaces.
 */
#include "libxdata/world/loaders/AirportLoader.h"

#include "libxdata/InOrder.h"
#include "libxdata/parsers/AirportParser.h"
#include "libxdata/world/loaders/RecordAcceptor.h"

namespace xdata {
namespace {

constexpr bool LOG_RUNWAY_DETAILS = false;

// Enough pieces for an even spread over the threads, none so small that opening it costs more than reading it.
constexpr uint64_t PIECES_PER_THREAD = 8;
constexpr uint64_t SMALLEST_PIECE = 256 * 1024;

constexpr int FIRST_FREQUENCY_ROW = 50;
constexpr int KILOHERTZ_ROW_OFFSET = 1000;

template <typename Point>
Location locationOf(const Point& point) {
    return {point.latitude, point.longitude};
}

// Rows come in two numberings of the same kinds: 54 and 1054 both give kind 54 - 50 = 4, the first
// with two decimals and the second with three. The cast relies on the enum listing its kinds in
// the order of the row codes.
void addFrequency(const AirportData::Frequency& row, Airport& airport) {
    const int decimals = row.code > KILOHERTZ_ROW_OFFSET ? 3 : 2;
    const auto kind = static_cast<Airport::ATCFrequency>(row.code % KILOHERTZ_ROW_OFFSET - FIRST_FREQUENCY_ROW);
    airport.addATCFrequency(kind, Frequency(row.frequency, decimals, Frequency::Unit::MHZ, row.description));
}

void addHelipad(const AirportData::HeliportData& row, Airport& airport) {
    const auto helipad = std::make_shared<Heliport>(row.name);
    helipad->setLocation(locationOf(row));
    airport.addHeliport(helipad);
}

// Both ends of a row share its width and surface. The length is left to addRunwayPair, as it takes
// two ends to measure.
std::shared_ptr<Runway> addRunwayEnd(const AirportData::RunwayData& row, const AirportData::RunwayEnd& end,
                                     Airport& airport) {
    auto runway = std::make_shared<Runway>(end.name);
    runway->setLocation(locationOf(end));
    runway->setWidth(row.width);
    runway->setSurfaceType(static_cast<Runway::SurfaceType>(row.surfaceType));
    airport.addRunway(runway);
    return runway;
}

void addRunwayPair(const AirportData::RunwayData& row, Airport& airport) {
    const auto first = addRunwayEnd(row, row.ends[0], airport);
    const auto second = addRunwayEnd(row, row.ends[1], airport);
    // The displaced thresholds at both ends are taken off the distance: ends 3000 apart with
    // thresholds of 300 and 100 give both directions a length of 2600.
    const auto length = static_cast<float>(first->getLocation().distanceTo(second->getLocation()) -
                                           row.ends[0].displacedThreshold - row.ends[1].displacedThreshold);
    first->setLength(length);
    second->setLength(length);
    airport.addRunwayEnds(first, second);
    LOG_VERBOSE(LOG_RUNWAY_DETAILS, "%s runway pair %s & %s", airport.getID().c_str(), first->getID().c_str(),
                second->getID().c_str());
}

// Of several rows that name the end, the last one counts.
std::optional<Runway::SurfaceType> findVisibleSurface(const AirportData& record, const std::string& endName) {
    std::optional<Runway::SurfaceType> found;
    for (const auto& row : record.runways) {
        const auto surface = static_cast<Runway::SurfaceType>(row.surfaceType);
        for (const auto& end : row.ends) {
            // A transparent row never counts, so the result stays empty if the record knows no
            // visible surface for this end.
            if (end.name == endName && surface != Runway::SurfaceType::TRANSPARENT) {
                found = surface;
            }
        }
    }
    return found;
}

} // namespace

void AirportLoader::load(const std::string& path, unsigned threads) const {
    const auto accept = makeRecordAcceptor(*world, "Can't parse airport", &AirportData::id,
                                           [this](const AirportData& record) { onAirportLoaded(record); });
    // A size of 0 stands for reading whole: it yields no pieces and so takes the single-parser
    // branch below.
    const uint64_t size = threads > 1 ? LineReader::getSizeIfSplittable(path) : 0;
    // Four threads allow 32 pieces, but a file of 4 MiB is cut into only 16, so that none falls
    // below 256 KiB. Anything under 512 KiB gives at most one piece and is read whole.
    const size_t pieces = std::min<uint64_t>(size_t{threads} * PIECES_PER_THREAD, size / SMALLEST_PIECE);
    if (pieces <= 1) {
        AirportParser parser(path);
        parser.setAcceptor(accept);
        parser.loadAirports();
        return;
    }

    // Runs on several threads at once, so it only collects records and leaves the world alone.
    const auto read = [&](size_t piece) {
        // Multiplying before dividing makes each piece end exactly where the next begins: a size
        // of 10 in 3 pieces is cut at 3 and 6. The last piece has no upper bound and reads to the
        // end of the file.
        const uint64_t begin = size * piece / pieces;
        const uint64_t end = piece + 1 == pieces ? UINT64_MAX : size * (piece + 1) / pieces;
        std::vector<AirportData> records;
        AirportParser parser(path, begin, end);
        parser.setAcceptor([&records](AirportData& record) { records.push_back(std::move(record)); });
        parser.loadAirports();
        return records;
    };
    // The records are freed once the file is done: freeing them one piece at a time would make this thread wait
    // for the locks of the heaps that the reading threads are filling.
    std::vector<std::vector<AirportData>> applied(pieces);
    const auto apply = [&](size_t piece, std::vector<AirportData>&& records) {
        for (const AirportData& record : records) {
            accept(record);
        }
        applied[piece] = std::move(records);
    };
    produceInOrder(pieces, threads, read, apply);
}

void AirportLoader::onAirportLoaded(const AirportData& record) const {
    const Location datum(record.datumLatitude, record.datumLongitude);
    // A missing datum alone is no reason to discard: a record with runways or heliports is still
    // loaded.
    if (!datum.isValid() && record.runways.empty() && record.heliports.empty()) {
        logger::warn("Airport %s has no location or landing points, discarding", record.id.c_str());
        return;
    }
    // For an ID that the world already has, name, frequencies and everything else in the record
    // are ignored, except for the runway surfaces.
    if (const auto known = world->findAirportByID(record.id)) {
        patchCustomSceneryRunwaySurfaces(record, known);
        return;
    }

    Airport& airport = *world->findOrCreateAirport(record.id);
    airport.setName(record.name);
    airport.setElevation(record.elevation);
    setRegion(record, airport);
    for (const auto& row : record.frequencies) {
        addFrequency(row, airport);
    }
    if (datum.isValid()) {
        airport.setLocation(datum);
    }
    for (const auto& row : record.heliports) {
        addHelipad(row, airport);
    }
    for (const auto& row : record.runways) {
        if (row.ends.size() == 2) {
            addRunwayPair(row, airport);
            continue;
        }
        // Without exactly two ends there is no opposite end, so these runways are added with
        // neither a length nor a partner.
        LOG_WARN("%s has runway with %d ends!", record.id.c_str(), static_cast<int>(row.ends.size()));
        for (const auto& end : row.ends) {
            addRunwayEnd(row, end, airport);
        }
    }
}

void AirportLoader::setRegion(const AirportData& record, Airport& airport) const {
    if (record.regionCode.empty()) {
        return;
    }
    const auto region = world->findOrCreateRegion(record.regionCode);
    airport.setRegion(region);
    // Airports of one region share the object, so an empty country must not wipe out a name that
    // another airport gave it.
    if (!record.country.empty()) {
        region->setName(record.country);
    }
}

void AirportLoader::patchCustomSceneryRunwaySurfaces(const AirportData& record,
                                                     const std::shared_ptr<Airport>& airport) const {
    airport->forEachRunway([&](const std::shared_ptr<Runway>& runway) {
        if (runway->getSurfaceType() != Runway::SurfaceType::TRANSPARENT) {
            return;
        }
        // The runway's ID is matched against the end names. Once a visible surface is set, the
        // check above keeps later records from changing it again.
        if (const auto surface = findVisibleSurface(record, runway->getID())) {
            runway->setSurfaceType(*surface);
            LOG_INFO(LOG_RUNWAY_DETAILS,
                     "For custom scenery %s, rwy %s, transparent surface overridden with %s from default scenery",
                     airport->getID().c_str(), runway->getID().c_str(), runway->getSurfaceTypeDescription().c_str());
        }
    });
}

} // namespace xdata

#include "libxdata/world/loaders/AirwayLoader.h"

#include "libxdata/InOrder.h"
#include "libxdata/world/loaders/RecordAcceptor.h"

namespace xdata {
namespace {

// Enough pieces for an even spread, none so small that handing it over costs more than looking it up.
constexpr size_t PIECES_PER_THREAD = 8;
constexpr size_t SMALLEST_PIECE = 512;

} // namespace

void AirwayLoader::load(const std::string& path) {
    apply(read(path));
}

ParsedFile<AirwayData> AirwayLoader::read(const std::string& path) {
    AirwayParser parser(path);
    return parseWholeFile<AirwayData>(parser, &AirwayParser::loadAirways);
}

void AirwayLoader::apply(const ParsedFile<AirwayData>& file, unsigned threads) {
    const Ends* ends = nullptr;
    const auto accept = makeRecordAcceptor(*world, "Can't parse airway", &AirwayData::name,
                                           [&](const AirwayData& record) { connect(record, *ends); });
    const size_t count = file.records.size();
    const size_t pieces = std::max<size_t>(1, std::min(count / SMALLEST_PIECE, size_t{threads} * PIECES_PER_THREAD));
    const auto beginOf = [&](size_t piece) { return count * piece / pieces; };

    // Looking up leaves the world as it is; connecting changes only the fixes' connections and the airways.
    const auto find = [&](size_t piece) {
        std::vector<Ends> found;
        for (size_t i = beginOf(piece); i < beginOf(piece + 1); i++) {
            found.push_back(findEnds(file.records[i]));
        }
        return found;
    };
    const auto connectAll = [&](size_t piece, const std::vector<Ends>& found) {
        const size_t begin = beginOf(piece);
        acceptInOrder(file, begin, beginOf(piece + 1), [&](size_t i, const AirwayData& record) {
            ends = &found[i - begin];
            accept(record);
        });
    };
    produceInOrder(pieces, threads, find, connectAll);
}

void AirwayLoader::onAirwayLoaded(const AirwayData& record) {
    connect(record, findEnds(record));
}

AirwayLoader::Ends AirwayLoader::findEnds(const AirwayData& record) const {
    return {world->findFixByRegionAndID(record.beginRegion, record.beginIdent, record.beginKind),
            world->findFixByRegionAndID(record.endRegion, record.endIdent, record.endKind)};
}

void AirwayLoader::connect(const AirwayData& record, const Ends& ends) {
    if (!ends.begin || !ends.end) {
        return;
    }
    if (record.level != AirwayLevel::UPPER && record.level != AirwayLevel::LOWER) {
        throw std::runtime_error("Invalid airway level");
    }

    const auto airway = world->findOrCreateAirway(record.name, record.level);
    if (record.direction != DirectionalRestriction::BACKWARD) {
        ends.begin->connectTo(airway, ends.end);
    }
    if (record.direction != DirectionalRestriction::FORWARD) {
        ends.end->connectTo(airway, ends.begin);
    }
}

} // namespace xdata

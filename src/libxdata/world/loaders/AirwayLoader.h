// Connects the world's global fixes along the segments of earth_awy.dat.
#pragma once

#include "libxdata/parsers/AirwayParser.h"
#include "libxdata/parsers/ParsedFile.h"
#include "libxdata/world/World.h"

namespace xdata {

class AirwayLoader {
public:
    explicit AirwayLoader(std::shared_ptr<World> world) : world(std::move(world)) {}

    void load(const std::string& path);

    // The two halves of load. Reading touches no world and may run on any thread. With more than one thread, the
    // segments' ends are looked up on several at once and connected in the file's order.
    static ParsedFile<AirwayData> read(const std::string& path);
    void apply(const ParsedFile<AirwayData>& file, unsigned threads = 1);

    void onAirwayLoaded(const AirwayData& record);

private:
    struct Ends {
        std::shared_ptr<Fix> begin;
        std::shared_ptr<Fix> end;
    };

    Ends findEnds(const AirwayData& record) const;
    void connect(const AirwayData& record, const Ends& ends);

    std::shared_ptr<World> world;
    // Files often list an airway's segments one after another.
    std::shared_ptr<Airway> lastAirway;
};

} // namespace xdata

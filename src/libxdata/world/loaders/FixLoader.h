// Adds the points of earth_fix.dat to the world: enroute ones globally, terminal ones to their airport.
#pragma once

#include "libxdata/parsers/FixParser.h"
#include "libxdata/parsers/ParsedFile.h"
#include "libxdata/world/World.h"

namespace xdata {

class FixLoader {
public:
    explicit FixLoader(std::shared_ptr<World> world) : world(std::move(world)) {}

    void load(const std::string& path);

    // The two halves of load. Reading touches no world and may run on any thread.
    static ParsedFile<FixData> read(const std::string& path);
    void apply(const ParsedFile<FixData>& file);

private:
    // Expects the world's airports to stay as they are while this loader lives.
    void onFixLoaded(const FixData& record);
    std::shared_ptr<Fix> makeFix(const FixData& record);

    std::shared_ptr<World> world;
    // Files list the fixes of one region together, and the terminal fixes of one airport.
    std::shared_ptr<Region> lastRegion;
    std::string lastTerminalArea;
    std::shared_ptr<Airport> lastAirport;
};

} // namespace xdata

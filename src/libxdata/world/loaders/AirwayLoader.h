// Connects the world's global fixes along the segments of earth_awy.dat.
#pragma once

#include "libxdata/parsers/AirwayParser.h"
#include "libxdata/world/World.h"

namespace xdata {

class AirwayLoader {
public:
    explicit AirwayLoader(std::shared_ptr<World> world) : world(std::move(world)) {}

    void load(const std::string& path);
    void onAirwayLoaded(const AirwayData& record);

private:
    std::shared_ptr<World> world;
};

} // namespace xdata

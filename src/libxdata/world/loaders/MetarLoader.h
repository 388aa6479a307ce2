// Gives the airports their current weather reports from METAR.rwx.
#pragma once

#include "libxdata/parsers/MetarParser.h"
#include "libxdata/world/World.h"

namespace xdata {

class MetarLoader {
public:
    explicit MetarLoader(std::shared_ptr<World> world) : world(std::move(world)) {}

    void load(const std::string& path);
    void onMetarLoaded(const MetarData& record);

private:
    std::shared_ptr<World> world;
};

} // namespace xdata

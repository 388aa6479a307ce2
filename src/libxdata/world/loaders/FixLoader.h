// Adds the points of earth_fix.dat to the world: enroute ones globally, terminal ones to their airport.
#pragma once

#include "libxdata/parsers/FixParser.h"
#include "libxdata/world/World.h"

namespace xdata {

class FixLoader {
public:
    explicit FixLoader(std::shared_ptr<World> world) : world(std::move(world)) {}

    void load(const std::string& path);
    void onFixLoaded(const FixData& record);

private:
    void loadEnrouteFix(const FixData& record);
    void loadTerminalFix(const FixData& record);
    std::shared_ptr<Fix> makeFix(const FixData& record);

    std::shared_ptr<World> world;
};

} // namespace xdata

// Adds the airports of apt.dat files to the world. The first definition of an airport wins.
#pragma once

#include "libxdata/parsers/AirportData.h"
#include "libxdata/world/World.h"

namespace xdata {

class AirportLoader {
public:
    explicit AirportLoader(std::shared_ptr<World> world) : world(std::move(world)) {}

    // With more than one thread, a large file is read in pieces at once and the pieces applied in order.
    void load(const std::string& path, unsigned threads = 1) const;
    void onAirportLoaded(const AirportData& record) const;

private:
    void setRegion(const AirportData& record, Airport& airport) const;

    // Custom scenery often paints its own runway over a transparent one; a later definition knows the surface.
    void patchCustomSceneryRunwaySurfaces(const AirportData& record, const std::shared_ptr<Airport>& airport) const;

    std::shared_ptr<World> world;
};

} // namespace xdata

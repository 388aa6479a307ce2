// Puts the navaids of earth_nav.dat on global fixes, and localizers on their runway ends as well.
#pragma once

#include "libxdata/parsers/NavaidParser.h"
#include "libxdata/world/World.h"

namespace xdata {

class NavaidLoader {
public:
    explicit NavaidLoader(std::shared_ptr<World> world) : world(std::move(world)) {}

    void load(const std::string& path);
    void onNavaidLoaded(const NavaidData& record);

private:
    std::shared_ptr<Fix> findOrCreateFix(const NavaidData& record);
    void attachLocalizer(const NavaidData& record, const std::shared_ptr<Fix>& fix);

    std::shared_ptr<World> world;
};

} // namespace xdata

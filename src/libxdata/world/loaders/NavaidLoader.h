// Puts the navaids of earth_nav.dat on global fixes, and localizers on their runway ends as well.
#pragma once

#include "libxdata/parsers/NavaidParser.h"
#include "libxdata/parsers/ParsedFile.h"
#include "libxdata/world/World.h"

namespace xdata {

class NavaidLoader {
public:
    explicit NavaidLoader(std::shared_ptr<World> world) : world(std::move(world)) {}

    void load(const std::string& path);

    // The two halves of load. Reading touches no world and may run on any thread.
    static ParsedFile<NavaidData> read(const std::string& path);
    void apply(const ParsedFile<NavaidData>& file);

    void onNavaidLoaded(const NavaidData& record);

private:
    std::shared_ptr<Fix> findOrCreateFix(const NavaidData& record);
    void attachLocalizer(const NavaidData& record, const std::shared_ptr<Fix>& fix);

    std::shared_ptr<World> world;
};

} // namespace xdata

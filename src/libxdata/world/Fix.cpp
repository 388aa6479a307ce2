#include "libxdata/world/Fix.h"

namespace xdata {

Fix::Fix(std::shared_ptr<Region> region, std::string id, Location location)
    : region(std::move(region)), id(std::move(id)), location(location) {}

FixKind Fix::getKind() const {
    if (ndb) {
        return FixKind::NDB;
    }
    return vor || dme || ilsLocalizer ? FixKind::VHF_NAVAID : FixKind::WAYPOINT;
}

} // namespace xdata

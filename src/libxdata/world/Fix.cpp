/*
 * Works out a fix's kind from its attached navaids, whose storage is created on first use.
 */
#include "libxdata/world/Fix.h"

namespace xdata {

Fix::Fix(std::shared_ptr<Region> region, std::string id, Location location)
    : region(std::move(region)), id(std::move(id)), location(location) {}

FixKind Fix::getKind() const {
    if (!attached) {
        return FixKind::WAYPOINT;
    }
    // An NDB takes precedence over VHF navaids at the same fix; user data alone leaves a waypoint.
    if (attached->ndb) {
        return FixKind::NDB;
    }
    return attached->vor || attached->dme || attached->ilsLocalizer ? FixKind::VHF_NAVAID : FixKind::WAYPOINT;
}

Fix::Attachments& Fix::attachments() {
    if (!attached) {
        attached = std::make_unique<Attachments>();
    }
    return *attached;
}

} // namespace xdata

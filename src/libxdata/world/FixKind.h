// What an airway or a procedure expects at a point; tells apart fixes of one region and identifier.
#pragma once

namespace xdata {

enum class FixKind { WAYPOINT, NDB, VHF_NAVAID };

} // namespace xdata

// The two airway networks: high-level and low-level.
#pragma once

namespace xdata {

enum class AirwayLevel { UPPER = 0, LOWER = 1 };

} // namespace xdata

// The airport codes that the chart services put into request paths.
#pragma once

#include <string>

namespace apis {

// 2 to 8 ASCII letters and digits.
bool isAirportCode(const std::string& icao);

} // namespace apis

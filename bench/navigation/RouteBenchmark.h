// Searches routes between fixed pairs of the generated world's hubs and prints their times and expanded nodes.
#pragma once

#include "libxdata/world/World.h"

namespace bench {

void benchmarkRoutes(const xdata::World& world);

} // namespace bench

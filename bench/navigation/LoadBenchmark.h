// Loads a simulator folder and prints the wall time, the peak memory and the size of the world after each step,
// then the time from the end of the load until the route search graph is made, and the peak memory then.
#pragma once

#include "libxdata/world/World.h"

#include <memory>
#include <string>

namespace bench {

struct LoadResult {
    std::shared_ptr<xdata::World> world;
    double millis;
};

// The root folder ends in "/". Without a thread count, XData chooses.
LoadResult benchmarkLoad(const std::string& root, unsigned threads = 0);

} // namespace bench

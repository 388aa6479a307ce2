// Generates a simulator folder with as much navigation data as a real installation, the same on every run.
#pragma once

#include <string>

namespace worldgen {

// A scale of 1 is the whole world; a smaller one thins it out but keeps its well-known hubs and their airway links.
// Throws unless the scale is in (0, 1] and the folder is new or empty, so that no real installation is overwritten.
void generateWorld(const std::string& folder, double scale);

} // namespace worldgen

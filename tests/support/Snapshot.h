// PNG files from 0xAARRGGBB pixels: test fixtures, and pictures for a person to look at.
#pragma once

#include <cstdint>
#include <string>

namespace test {

void writePng(const std::string& path, const uint32_t* pixels, int width, int height);

// Writes "snapshots/<name>.png" in the build folder.
void saveSnapshot(const std::string& name, const uint32_t* pixels, int width, int height);

} // namespace test

// PNG files from 0xAARRGGBB pixels: test fixtures, and pictures for a person to look at.
#pragma once

#include <cstdint>
#include <string>

namespace test {

void writePng(const std::string& path, const uint32_t* pixels, int width, int height);
// The bytes of a PNG file of one colour.
std::string pngOf(int width, int height, uint32_t color);

// Writes "snapshots/<name>.png" in the build folder.
void saveSnapshot(const std::string& name, const uint32_t* pixels, int width, int height);

} // namespace test

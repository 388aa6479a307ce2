#include "support/Snapshot.h"

#include "platform/Platform.h"

#include <stb_image_write.h>

#include <stdexcept>
#include <vector>

namespace test {

void writePng(const std::string& path, const uint32_t* pixels, int width, int height) {
    std::vector<uint32_t> rgba(pixels, pixels + static_cast<size_t>(width) * height);
    for (uint32_t& p : rgba) {
        p = (p & 0xFF00FF00) | ((p >> 16) & 0xFF) | ((p & 0xFF) << 16);
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        throw std::runtime_error("Couldn't write " + path);
    }
}

void saveSnapshot(const std::string& name, const uint32_t* pixels, int width, int height) {
    platform::mkpath(ORVIX_SNAPSHOT_DIR);
    writePng(ORVIX_SNAPSHOT_DIR + name + ".png", pixels, width, height);
}

} // namespace test

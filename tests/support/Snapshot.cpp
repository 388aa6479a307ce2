/*
 * Encodes 32-bit pixels as PNG, either to a file or into a string. Both ways first copy the pixels
 * into the encoder's byte order, so the caller's buffer stays untouched.
 */
#include "support/Snapshot.h"

#include "platform/Platform.h"

#include <stb_image_write.h>

#include <stdexcept>
#include <vector>

namespace test {

namespace {

// The encoder takes R, G, B, A in memory; the pixels hold B, G, R, A.
std::vector<uint32_t> toRgba(const uint32_t* pixels, int width, int height) {
    // The cast makes the multiplication run in size_t, where large dimensions don't overflow an
    // int.
    std::vector<uint32_t> rgba(pixels, pixels + static_cast<size_t>(width) * height);
    for (uint32_t& p : rgba) {
        // Alpha and green stay, red and blue trade places: 0xFF112233 becomes 0xFF332211, which
        // lies in little-endian memory as 11 22 33 FF.
        p = (p & 0xFF00FF00) | ((p >> 16) & 0xFF) | ((p & 0xFF) << 16);
    }
    return rgba;
}

} // namespace

void writePng(const std::string& path, const uint32_t* pixels, int width, int height) {
    const std::vector<uint32_t> rgba = toRgba(pixels, width, height);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        throw std::runtime_error("Couldn't write " + path);
    }
}

std::string pngOf(int width, int height, uint32_t color) {
    const std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, color);
    const std::vector<uint32_t> rgba = toRgba(pixels.data(), width, height);
    std::string png;
    // The encoder takes a plain function pointer, so the lambda captures nothing and gets the
    // string through context.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        throw std::runtime_error("Couldn't encode a PNG");
    }
    return png;
}

void saveSnapshot(const std::string& name, const uint32_t* pixels, int width, int height) {
    platform::mkpath(ORVIX_SNAPSHOT_DIR);
    writePng(ORVIX_SNAPSHOT_DIR + name + ".png", pixels, width, height);
}

} // namespace test

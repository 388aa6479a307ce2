// DDS textures, as the earth-texture source reads them from the simulator's folder.
#include "libimg/DDSImage.h"

#include "support/Files.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const test::TempDir dir;
    const std::string path = dir.write("+50+000.dds", std::string_view(reinterpret_cast<const char*>(data), size));
    for (int level : {0, 1, 6}) {
        try {
            const img::DDSImage image(path, level);
        } catch (const std::runtime_error&) {
        }
    }
    return 0;
}

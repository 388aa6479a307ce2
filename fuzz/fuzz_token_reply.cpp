// Replies of the identity provider's token endpoint to a refresh, as the login client reads them.
#include "LoginFixture.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::LoginFixture fixture;
    fixture.refreshWith(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}

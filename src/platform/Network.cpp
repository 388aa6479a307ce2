#include "platform/Network.h"

#include <curl/curl.h>

#include <mutex>
#include <stdexcept>

namespace platform {

void initNetworkLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw std::runtime_error("Couldn't initialise the HTTP library");
        }
        // Released by the process's exit; a cleanup in a static destructor could run while a
        // thread of a failed start-up is still inside the library.
    });
}

} // namespace platform

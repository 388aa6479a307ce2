// The client of the Navigraph chart service.
#pragma once

#include <string>

namespace navigraph {

class NavigraphAPI {
public:
    explicit NavigraphAPI(const std::string& cacheFolder) : cacheFolder(cacheFolder) {}

    // Whether this build offers Navigraph at all.
    bool isSupported() const { return true; }

private:
    std::string cacheFolder;
};

} // namespace navigraph

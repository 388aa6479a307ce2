// The client of the Navigraph chart service.
#pragma once

#include "chartservices/Chart.h"
#include "chartservices/navigraph/OIDCClient.h"

#include <memory>
#include <string>
#include <vector>

namespace navigraph {

class NavigraphAPI {
public:
    explicit NavigraphAPI(const std::string& cacheFolder) : cacheFolder(cacheFolder) {}

    // Whether this build offers Navigraph at all.
    bool isSupported() const { return true; }

    // Until the account can be linked, it never is: no airport list, no charts, and the login
    // job is refused.
    void init() { throw LoginException(); }
    bool hasChartsFor(const std::string& /*icao*/) const { return false; }
    std::vector<std::shared_ptr<apis::Chart>> getChartsFor(const std::string& /*icao*/) { return {}; }

private:
    std::string cacheFolder;
};

} // namespace navigraph

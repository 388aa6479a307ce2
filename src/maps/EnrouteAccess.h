// What the enroute chart tiles need of the chart service that holds the account: the current
// chart cycle, which names the tiles, and the signed cookies that open them. The chart service
// implements it, so that the maps need not know the service.
#pragma once

#include <map>
#include <string>

namespace maps {

class EnrouteAccess {
public:
    virtual ~EnrouteAccess() = default;

    // "" until the account is linked. Safe from any thread.
    virtual std::string getEnrouteKey() const = 0;
    // Cookie name to value. Safe from any thread.
    virtual std::map<std::string, std::string> getSignedCookies() const = 0;

    // The key becomes part of every tile path: letters, digits, '.', '_' and '-' only, not empty.
    static bool isValidKey(const std::string& key);
};

} // namespace maps

// Process-wide set-up of the HTTP library, and the rule for which servers may be asked.
#pragma once

#include "platform/OnlineConfig.h"

#include <string>

namespace platform {

// Must run on the main thread before any other thread starts a transfer or opens a socket.
// Safe to call more than once; only the first call does anything. Throws when the library
// cannot be initialised.
void initNetworkLibrary();

// Whether a server may be asked for this address: https always, plain http only for a
// loopback host (127.0.0.1, localhost, *.localhost) and only when the configuration allows
// loopback tests. Any other scheme, an address without a host, or one with credentials in it
// is refused.
bool isAllowedAddress(const std::string& url, const OnlineConfig& online);

// "scheme://host:port" of an address in lower case, with the scheme's default port when it
// names none: two addresses with the same origin reach the same server. "" when the address
// has no scheme.
std::string originOf(const std::string& url);

// The address without its query, which may carry tokens, codes and signatures: the form in
// which addresses are logged.
std::string withoutQuery(const std::string& url);

} // namespace platform

// The addresses, credentials and transport rules of the online services, as read from
// "config.json". Plain data, so that every layer that talks to a server can take it.
#pragma once

#include <string>

namespace platform {

struct OnlineConfig {
    // "/Online/caFile": a PEM bundle trusted instead of the system's certificate store; empty
    // means the system store. Verification is never switched off.
    std::string caFile;
    // "/Online/allowLoopbackHttp": plain http is accepted for 127.0.0.1, localhost and
    // *.localhost only (local test servers); every other address must be https.
    bool allowLoopbackHttp = false;

    // "/Maps/topoHost": "host" or "host:port" of the topographic tile service, whose
    // sub-domains "a.", "b." and "c." are used in turn.
    std::string topoHost;
    // "/Maps/enrouteUrl": base address of the enroute tile service, ending in "/".
    std::string enrouteUrl;

    // "/ChartFox/url" (without a trailing "/") and "/ChartFox/token".
    std::string chartFoxUrl;
    std::string chartFoxToken;

    // "/Navigraph/chartsUrl" and "/Navigraph/identityUrl" (without a trailing "/"),
    // "/Navigraph/clientId", "/Navigraph/clientSecret" and "/Navigraph/keyModulus" (the
    // Base64url modulus of the identity provider's RS256 key).
    std::string navigraphChartsUrl;
    std::string navigraphIdentityUrl;
    std::string navigraphClientId;
    std::string navigraphClientSecret;
    std::string navigraphKeyModulus;
};

} // namespace platform
